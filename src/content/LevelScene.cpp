#include "content/LevelScene.h"

#include "platform/scene/Scene.h"

namespace content {

void RegisterLevelScene(cp::Scene& scene, const ContentOptions&) {
  scene.RegisterScene(LEVEL_SCENE, "Level", [](cp::Scene&) {});
}

std::optional<std::string> CheckLevel(const ContentOptions& options) {
  return "level " + std::to_string(options.level) + ": levels are not playable in this build yet";
}

}  // namespace content
