#pragma once
// The game's content as the executable starts it: which scenes exist and which one comes first.
#include <optional>
#include <string>

#include "util/GameSettings.h"

namespace cp {
class Scene;
}

namespace content {

struct ContentOptions {
  std::string assetsDir;  // built-in assets (levels, settings)
  std::string levelsDir;  // level files; assetsDir + "/levels" unless given
  std::string dataDir;    // preferences and caches
  int level = 0;          // > 0: start the level scene on this level
  bool headless = false;
  CameraSettings camera;  // the virtual screen the scenes' cameras fit (settings.json)
};

// Registers every scene builder and the templates they need.
void RegisterScenes(cp::Scene& scene, const ContentOptions& options);
// The index of the scene the game starts with.
int StartScene(const ContentOptions& options);
// A reason the run cannot start (a missing or faulty level), or nothing.
std::optional<std::string> CheckStart(const ContentOptions& options);

}  // namespace content
