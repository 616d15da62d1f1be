#include "content/LevelScene.h"

#include <nlohmann/json.hpp>

#include "content/AudioObjects.h"
#include "chain/Bound.h"
#include "content/ChainLooks.h"
#include "content/art/Art.h"
#include "content/ChainTemplates.h"
#include "content/ItemTemplates.h"
#include "content/LevelInterface.h"
#include "content/levels/LevelFile.h"
#include "level/MainController.h"
#include "level/ScoreNumber.h"
#include "level/MonoUtils.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Scene.h"
#include "progress/LevelController.h"
#include "progress/GetCanonData.h"
#include "shell/Music.h"
#include "shell/Sound.h"
#include "shooter/BallShooter.h"
#include "util/Timer.h"

namespace content {

namespace {

// Where the cannon stands when a level names no place.
const cp::Vec3 DEFAULT_CANNON(0.0f, -4.6f, 0.0f);

int LevelNumber(const ContentOptions& options) { return options.level > 0 ? options.level : 1; }

// A level that cannot be played: the scene says why and stays up.
class LevelError : public cp::Behaviour {
 public:
  explicit LevelError(std::string message) : message(std::move(message)) {}
  std::string message;
  void Start() override {
    cp::log::Error("{}", message);
    scene().debug().AddDumpSection("levelError", [this](nlohmann::json& dump) { dump["levelError"] = message; },
                                   &object());
  }
};

void BuildLevel(cp::Scene& s, const ContentOptions& options) {
  cp::Object& camera = s.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.Add<cp::Camera>();

  // The level chosen on the command line stands for the map's level button; replays and the
  // next level read the current level back.
  const int number = cp::Preferences::instance ? LevelController::GetCurrentLevel() : LevelNumber(options);
  LevelLoad load = LoadLevel(options.levelsDir, number);
  if (!load.ok()) {
    s.CreateObject("LevelError").Add<LevelError>(load.Message());
    return;
  }
  LevelFile& level = *load.level;
  RegisterLevelTemplates(s, level, "Level_" + std::to_string(number));

  EnsureAudio(s);
  auto& registry = s.CreateObject("MonoUtils").Add<MonoUtils>();
  registry.applyMaterial = [](cp::Object& target, const std::string& material) { ApplyBallMaterial(target, material); };
  registry.applyPicture = [](cp::Object& target, const std::string& picture) { ApplyPicture(target, picture); };

  cp::Object& cannon = BallShooter::BuildCannon(s, DEFAULT_CANNON, art::CannonSkeleton());
  cannon.Add<cp::SpriteRenderer>(art::Cannon(GetCanonData::i));
  s.CreateObject("Bound").Add<Bound>();

  s.CreateObject("ScoreNumber").Add<ScoreNumber>();
  BuildFooter(s);

  cp::Object& holder = s.CreateObject("SphereControllers");
  auto& main = s.CreateObject("MainController").Add<MainController>();
  main.sphereControllersObject = &holder;
  main.attacks = level.attacks;
  main.level = number;
  BuildLevelInterface(s, main);
  // One of the three level tracks, a second into the level.
  Timer::Schedule(main, 1.0, [&main] {
    if (Music::instance) Music::instance->Play(static_cast<Music::Type>(main.scene().random().Range(2, 5)));
  });
}

}  // namespace

void RegisterLevelScene(cp::Scene& scene, const ContentOptions& options) {
  RegisterChainTemplates(scene);
  RegisterItemTemplates(scene);
  RegisterLevelInterfaceTemplates(scene);
  if (options.level > 0) LevelController::SetCurrentLevel(options.level);
  scene.RegisterScene(LEVEL_SCENE, "Level", [options](cp::Scene& s) { BuildLevel(s, options); });
}

std::optional<std::string> CheckLevel(const ContentOptions& options) {
  // In a window a faulty level is shown, not refused: the game stays up and says why.
  if (!options.headless) return std::nullopt;
  LevelLoad load = LoadLevel(options.levelsDir, LevelNumber(options));
  if (load.ok()) return std::nullopt;
  return load.Message();
}

}  // namespace content
