#include "content/Content.h"

#include "content/BossShowcase.h"
#include "content/HomeScene.h"
#include "content/LevelScene.h"
#include "content/MapScene.h"
#include "content/PersistentObject.h"
#include "content/Showcase.h"
#include "content/art/Art.h"
#include "content/sound/Sounds.h"

namespace content {

std::future<void> PreloadAsync() {
  return std::async(std::launch::async, [] {
    std::future<void> art = art::PreloadAsync();
    // The persistent object takes every effect at once; an effect knows its length before it is
    // made, so the sounds are made later, while the game plays (sound::MakeEffects).
    for (int i = 0; i < sound::EFFECT_COUNT; ++i) sound::Effect(i);
    sound::ButtonClick();
    art.get();
  });
}

void RegisterScenes(cp::Scene& scene, const ContentOptions& options) {
  RegisterPersistentTemplate(scene);
  RegisterShowcase(scene, options);
  RegisterBossShowcase(scene);
  RegisterLevelScene(scene, options);
  RegisterHomeScene(scene, options);
  RegisterMapScene(scene, options);
}

int StartScene(const ContentOptions& options) {
  if (options.level > 0) return LEVEL_SCENE;
  if (options.scene.empty() || options.scene == "home") return HOME_SCENE;
  if (options.scene == "map") return MAP_SCENE;
  if (options.scene == "showcase") return SHOWCASE_SCENE;
  if (options.scene == "bosses") return BOSS_SHOWCASE_SCENE;
  return -1;
}

std::optional<std::string> CheckStart(const ContentOptions& options) {
  if (options.level > 0) return CheckLevel(options);
  if (StartScene(options) < 0) return "--scene: '" + options.scene + "' is not a scene (home, map, showcase or bosses)";
  return std::nullopt;
}

}  // namespace content
