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

// A piece of the level's interface that stands over the board, in world units at 9:16: balls
// beneath it cannot be seen, and a tap there may press it.
struct BoardCover {
  const char* name;
  float left, right, bottom, top;
  // Shown only on levels that place this template (empty: on every level).
  const char* placedBy;
};

// The rubies counter under the top bar's left end (LevelInterface: 170 × 76 pixels, its centre
// 100 from the left edge and 168 below the top) and the countdown's text under the top bar's
// middle (a 40-pixel "Timer:  NN", about 260 pixels wide, centred 160 below the top).
inline constexpr BoardCover BOARD_COVERS[] = {
    {"the rubies counter", -3.45f, -1.75f, 4.34f, 5.10f, ""},
    {"the countdown", -1.30f, 1.30f, 4.40f, 4.80f, "TimerCountdown"},
};

// Faults of a level that has been read without faults, "file: field: …" one per fault.
std::vector<std::string> CheckLevelRules(const LevelFile& level);

// The length of a path's waypoint line in world units.
float PathLength(const std::vector<cp::Vec3>& waypoints);

}  // namespace content
