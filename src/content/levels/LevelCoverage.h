#pragma once
// Which levels use each kind of thing a level file can bring in: every placeable template (enemies,
// obstacles, bosses, the cannon's helpers), every mover a placed object may carry, the special
// balls of the waves and the cannon's sliding variants. `chainpop levels coverage` prints it, so a
// designer sees what the levels leave out; the content tests hold every kind to a few levels.
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"

namespace content {

struct KindUse {
  std::string group;  // "placed", "mover", "ball" or "cannon"
  std::string kind;
  bool boss = false;        // a boss kind (placed only on boss levels)
  std::vector<int> levels;  // ascending
};

// One entry per kind, the kinds no level uses included, in group order and by name within a group.
// `levels` pairs each level's number with its file.
std::vector<KindUse> KindCoverage(const std::vector<std::pair<int, const LevelFile*>>& levels);

// The mover kinds the reader of `movers` lists knows.
std::vector<std::string> MoverKindNames();

}  // namespace content
