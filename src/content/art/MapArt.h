#pragma once
// The level map's look, drawn in code: the ground of each land (pictures that repeat seamlessly
// upwards), the stepping stones of the trail, the props beside it, the level buttons, the glow of
// the frontier level and its marker, and the land signs.
#include "platform/render/Color.h"
#include "platform/render/Image.h"

namespace content::art {

// The lands the map climbs through, one every LEVELS_PER_LAND levels.
inline constexpr int MAP_LANDS = 10;
inline constexpr int LEVELS_PER_LAND = 20;

// A land's name for its sign ("Sunny Meadow" ...), for land 0 .. MAP_LANDS - 1.
const char* MapLandName(int land);
// The land's ground, 720 × 1440 virtual pixels when drawn; its top row meets its bottom row.
const cp::Sprite& MapGround(int land);
// One stone of the trail between the buttons.
const cp::Sprite& MapTrailStone(int land);
// Props beside the trail: variant 0 .. MAP_PROP_VARIANTS - 1 of each land.
inline constexpr int MAP_PROP_VARIANTS = 3;
const cp::Sprite& MapProp(int land, int variant);

enum class MapButtonLook { Open, Done, Locked };
// The round level button.
const cp::Sprite& MapLevelButton(MapButtonLook look);
// A soft golden halo with a clear middle: the frontier level's glow.
const cp::Sprite& MapGlow();
// The marker that bobs over the frontier level.
const cp::Sprite& MapMarker();
// The wooden board of a land sign (sliced).
const cp::Sprite& MapSignBoard();
// The colour the land's ground fades to between lands.
cp::Color MapLandTint(int land);
// The bottom rows of land `land`'s ground blended from the land below's: laid over the land's
// first rows at its ground's scale, the seam between the two does not show. Land 1 and up.
inline constexpr int MAP_SEAM_ROWS = 135;
const cp::Sprite& MapSeam(int land);

// The map's pictures are only sized when the map is built. This paints all of them on a worker
// thread: first what the map opens on (the buttons, the markers and land `first`), then the lands
// nearer to it before the farther ones. A picture drawn before the worker got to it is painted
// where it is drawn, and none is painted twice; call it from the thread that builds the map.
void PaintMapAhead(int first);

}  // namespace content::art
