#pragma once
// The level generator behind `chainpop levels generate`: a designer's tool that drafts level
// files, never used while the game runs. It lays out paths of a few families (serpentines,
// zig-zags, spirals, square spirals, two interleaved spirals, mirrored pairs, S-shaped double
// loops, nested horseshoes, wavy rows, long loops round the board), scales them
// to the play area and keeps a draft only when the level rules pass it; the waves, colours,
// specials, enemies and obstacles come from a ramp table indexed by level number.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace chainpop {

// What the ramp asks of one level.
struct RampStep {
  int level = 1;
  float speed = 0.45f;
  int colours = 4;
  int waves = 2;
  int firstWave = 28;  // balls of the first wave (a random wave draws up to four more)
  int laterWave = 12;  // balls of each later wave
  int hidden = 0, black = 0, ghost = 0, stone = 0;
  int ice = 0;         // ice-covered balls in each listed wave, with up to `iceLayers` layers
  int iceLayers = 1;
  int bombTime = 0;    // time-bomb balls in each listed wave
  bool quiet = false;  // a breather after a hard level
  std::string shape;   // the path family
  std::vector<std::string> enemies;  // placeable templates
  std::string note;    // why this level looks the way it does (printed by the tool)
  // Set pieces beside the enemies: obstacles, timers, moving enemies, decorations with movers
  // ("balloons", "sideways", "gun", "timer", "star", ...; see the generator's table).
  std::vector<std::string> features;
};

// The ramp row of a level: levels 13 to 18 have rows of their own, 21 on follow the ramp (1 to 12
// were drawn by hand); from 60 on the ramp goes on to 200 with set pieces.
RampStep RampFor(int level);

struct GeneratedLevel {
  nlohmann::ordered_json file;
  std::vector<std::string> faults;  // the level rules' faults of the last attempt; empty when kept
  std::string shape;
  int attempts = 0;
};

// Drafts a level for `step`, trying layouts from `seed` on until one passes the rules.
GeneratedLevel GenerateLevel(const RampStep& step, std::uint64_t seed);

// The file's text: two-space JSON with each point on one line, as the hand-made levels are.
std::string LevelText(const nlohmann::ordered_json& file);

// `chainpop levels generate`: writes Level_<n>.json for each level of the range into a folder.
int GenerateLevels(int from, int to, std::uint64_t seed, const std::string& outDir, bool overwrite);

}  // namespace chainpop
