#include "content/Content.h"

#include "content/LevelScene.h"
#include "content/Showcase.h"

namespace content {

void RegisterScenes(cp::Scene& scene, const ContentOptions& options) {
  RegisterShowcase(scene, options);
  RegisterLevelScene(scene, options);
}

int StartScene(const ContentOptions& options) { return options.level > 0 ? LEVEL_SCENE : SHOWCASE_SCENE; }

std::optional<std::string> CheckStart(const ContentOptions& options) {
  if (options.level > 0) return CheckLevel(options);
  return std::nullopt;
}

}  // namespace content
