#pragma once
// The game's content as the executable starts it: which scenes exist and which one comes first.
#include <future>
#include <optional>
#include <string>

#include "util/GameSettings.h"

namespace cp {
class Scene;
}

namespace content {

// The scenes by index (the level scene's, LEVEL_SCENE, is in LevelScene.h).
inline constexpr int HOME_SCENE = 0;
inline constexpr int MAP_SCENE = 1;

struct ContentOptions {
  std::string assetsDir;  // built-in assets (levels, settings)
  std::string levelsDir;  // level files; assetsDir + "/levels" unless given
  std::string dataDir;    // preferences and caches
  int level = 0;          // > 0: start the level scene on this level
  std::string scene;      // without a level: the scene to start on by name ("home" when empty)
  bool headless = false;
  CameraSettings camera;  // the virtual screen the scenes' cameras fit (settings.json)
};

// Paints the art on worker threads while the caller does something else (opens the window); no
// art or effect may be asked for until the future is ready. The sounds' samples are not made
// here: sound::MakeEffects makes them while the first frames are shown.
std::future<void> PreloadAsync();
// Registers every scene builder and the templates they need.
void RegisterScenes(cp::Scene& scene, const ContentOptions& options);
// The index of the scene the game starts with (-1: the scene named in the options is not there).
int StartScene(const ContentOptions& options);
// The scene names --scene takes.
inline constexpr const char* START_SCENE_NAMES[] = {"home", "map", "showcase", "bosses"};
// A reason the run cannot start (a missing or faulty level), or nothing.
std::optional<std::string> CheckStart(const ContentOptions& options);

}  // namespace content
