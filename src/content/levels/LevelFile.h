#pragma once
// Level files: one JSON file per level, "Level_" + number + ".json". Reading checks every field
// and reports every fault with the file, the field and what was expected; a level with any fault
// is never played.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "chain/Attacks.h"
#include "platform/core/Math.h"

namespace content {

// Limits a level file is held to. A wave longer than a path can hold (a path filling the whole
// visible area in lanes one ball apart holds about 350 balls) cannot be played; paths past a few
// thousand control points and points far off the screen are mistakes, not levels.
inline constexpr int MAX_WAVE_BALLS = 1000;
inline constexpr int MAX_PATH_NODES = 2000;
inline constexpr double MAX_COORDINATE = 1000.0;

// A template placed on the level's backdrop.
struct PlacedObject {
  std::string templateName;
  cp::Vec3 position{0.0f};
  std::shared_ptr<const nlohmann::json> settings;  // always an object
  std::shared_ptr<const nlohmann::json> movers;    // a checked list of movers, or null
};

struct LevelFile {
  std::string fileName;
  Attacks attacks;                              // quad and paths name no template yet
  std::vector<std::vector<cp::Vec3>> paths;     // control points of each path
  std::string backdrop;                         // the backdrop's look, empty for none
  bool hasQuad = false;
  std::vector<PlacedObject> objects;
};

struct LevelLoad {
  std::optional<LevelFile> level;
  std::vector<std::string> faults;  // "file: field: expected …", one per fault
  bool ok() const { return level.has_value(); }
  // Every fault, one per line.
  std::string Message() const;
};

std::string LevelFileName(int number);
std::string LevelFilePath(const std::string& dir, int number);

// Reads a level from its text; `fileName` names it in the faults.
LevelLoad ParseLevel(const std::string& text, const std::string& fileName);
// Reads Level_<number>.json from a folder.
LevelLoad LoadLevel(const std::string& dir, int number);
LevelLoad LoadLevelFile(const std::string& path);

}  // namespace content
