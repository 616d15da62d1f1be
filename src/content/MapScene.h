#pragma once
// The level map (index 1): a long scroll of lands that a trail of level buttons climbs, one
// button per level, with a header (back to the home scene, the stars won, the shop) and a footer
// that plays the frontier level.
#include "content/Content.h"
#include "platform/core/Math.h"

namespace content {

// The map's layout in virtual pixels: where level `level`'s button sits on the scrolled content
// (x from the left, y from the map's start at the bottom).
cp::Vec2 MapButtonPosition(int level);
// The height of the scrolled content.
float MapContentHeight();

void RegisterMapScene(cp::Scene& scene, const ContentOptions& options);

// Starts painting the map's pictures on a worker, the land the map opens on (the frontier's)
// first: a run that starts on the map calls it while the window opens. The map calls it again
// when it is built (nothing is painted twice).
void PaintMapAhead();

}  // namespace content
