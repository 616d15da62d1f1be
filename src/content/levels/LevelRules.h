#pragma once
// The rules a level must keep beyond its file's format: what the player can see and reach. Paths
// stay on the 9:16 screen, clear of the top bar and the booster footer and of the cannon; no two
// stretches of path run closer than a ball; every look named exists; every wave fits its path.
// `chainpop levels validate` reports them with the file and the field, as the reader does.
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"

namespace content {

// The play area at 9:16 in world units (the designed 720 × 1280 screen, 100 pixels a unit).
inline constexpr float SCREEN_HALF_WIDTH = 3.6f;
inline constexpr float SCREEN_HALF_HEIGHT = 6.4f;
// The top bar reaches down to here (120 pixels tall, 10 below the top edge) and the footer up to
// here (132 pixels tall), at 9:16.
inline constexpr float HEADER_BOTTOM = 5.1f;
inline constexpr float FOOTER_TOP = -5.08f;
// A path keeps this far from the cannon's centre: its touch volume and a ball's radius.
inline constexpr float CANNON_CLEARANCE = 0.45f + 0.26f;
// The barrel's tip from the turret's centre (120 pixels of the 128-a-unit picture). The barrel turns
// with the aim, so on a turning cannon a path keeps the barrel's reach and a ball's radius from the
// centre all round; a sliding cannon (`Up`, `Down`) keeps its barrel pointing up while it slides
// along its row, so a path keeps clear of the band it sweeps across the screen.
inline constexpr float CANNON_BARREL = 0.94f;
inline constexpr float CANNON_REACH = CANNON_BARREL + 0.26f;
// How far the cannon shows below its centre with the barrel up, as it stands while a level starts
// and a sliding cannon always: the turret's dome (52 pixels of the picture) reaches lower than the
// next ball it holds (0.12 below the centre, a ball's radius round it).
inline constexpr float CANNON_BOTTOM = 0.41f;
// The lowest a cannon stands with all of it above the booster footer (-4.67).
inline constexpr float LOWEST_CANNON_Y = FOOTER_TOP + CANNON_BOTTOM;

// A piece of the level's interface that stands over the board, in world units at 9:16: balls
// beneath it cannot be seen, and a tap there may press it.
struct BoardCover {
  const char* name;
  float left, right, bottom, top;
  // Shown only on levels that place this template (empty: on every level).
  const char* placedBy;
};

// The rubies counter under the top bar's left end (LevelInterface: 170 × 76 pixels, its centre
// 100 from the left edge and 168 below the top) and the countdown's text over the board's middle
// (a 40-pixel "Timer:  NN", about 260 pixels wide, centred 255 below the top).
inline constexpr BoardCover BOARD_COVERS[] = {
    {"the rubies counter", -3.45f, -1.75f, 4.34f, 5.10f, ""},
    {"the countdown", -1.30f, 1.30f, 3.60f, 4.10f, "TimerCountdown"},
};

// The top bar across the screen's top (with the score, the replay and the pause buttons in it) and
// the booster footer across its bottom: placed objects keep clear of them as of the covers above.
inline constexpr BoardCover BAR_COVERS[] = {
    {"the top bar", -SCREEN_HALF_WIDTH, SCREEN_HALF_WIDTH, HEADER_BOTTOM, SCREEN_HALF_HEIGHT, ""},
    {"the booster footer", -SCREEN_HALF_WIDTH, SCREEN_HALF_WIDTH, -SCREEN_HALF_HEIGHT, FOOTER_TOP, ""},
};

// How far a placed object's body reaches round its position, or 0 for a kind whose position shows
// nothing of its own (timers, spawners that start off the screen, the cannon's helpers). Enemy and
// obstacle pictures are 160 pixels square with a body of about 0.5; a boss is 2.4 units across.
float PlacedBodyRadius(const std::string& templateName);

// Faults of a level that has been read without faults, "file: field: …" one per fault.
std::vector<std::string> CheckLevelRules(const LevelFile& level);

// The length of a path's waypoint line in world units.
float PathLength(const std::vector<cp::Vec3>& waypoints);

}  // namespace content
