#include "content/Content.h"

#include "content/HomeScene.h"
#include "content/LevelScene.h"
#include "content/PersistentObject.h"
#include "content/Showcase.h"

namespace content {

void RegisterScenes(cp::Scene& scene, const ContentOptions& options) {
  RegisterPersistentTemplate(scene);
  RegisterShowcase(scene, options);
  RegisterLevelScene(scene, options);
  RegisterHomeScene(scene, options);
}

int StartScene(const ContentOptions& options) {
  if (options.level > 0) return LEVEL_SCENE;
  if (options.scene.empty() || options.scene == "home") return HOME_SCENE;
  if (options.scene == "map") return MAP_SCENE;
  if (options.scene == "showcase") return SHOWCASE_SCENE;
  return -1;
}

std::optional<std::string> CheckStart(const ContentOptions& options) {
  if (options.level > 0) return CheckLevel(options);
  if (StartScene(options) < 0) return "--scene: '" + options.scene + "' is not a scene (home, map or showcase)";
  return std::nullopt;
}

}  // namespace content
