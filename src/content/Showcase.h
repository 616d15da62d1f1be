#pragma once
// The showcase scene, the default until the game's home scene exists: it shows the game's look
// on the real engine.
#include "content/Content.h"

namespace content {

inline constexpr int SHOWCASE_SCENE = 9;

void RegisterShowcase(cp::Scene& scene, const ContentOptions& options);

}  // namespace content
