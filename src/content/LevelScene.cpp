#include "content/LevelScene.h"

#include <nlohmann/json.hpp>

#include "content/AudioObjects.h"
#include "chain/Bound.h"
#include "content/ChainLooks.h"
#include "content/art/Art.h"
#include "content/ChainTemplates.h"
#include "content/ItemTemplates.h"
#include "content/LevelInterface.h"
#include "content/MapScene.h"
#include "content/levels/LevelFile.h"
#include "content/ScreenFitting.h"
#include "level/LevelState.h"
#include "level/MainController.h"
#include "level/ScoreNumber.h"
#include "level/MonoUtils.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Object.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/LevelController.h"
#include "progress/BackgroundChanger.h"
#include "progress/GetCanonData.h"
#include "progress/ProgressDump.h"
#include "shell/Toast.h"
#include "util/CUtils.h"
#include "util/Timer.h"
#include "shell/ShellAudio.h"
#include "shell/Sound.h"
#include "shell/fitting/TallScreen.h"
#include "shooter/BallShooter.h"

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
    // On screen as well: the window stays up and shows the faults instead of an empty board.
    cp::Object& canvas = scene().CreateObject("LevelErrorCanvas");
    canvas.Add<cp::ui::RectTransform>().Stretch();
    canvas.Add<cp::ui::Canvas>();
    cp::Object& title = scene().CreateObject("LevelErrorTitle", &canvas);
    title.Add<cp::ui::RectTransform>(cp::Vec2(0.5f, 1.0f), cp::Vec2(0.0f, -160.0f), cp::Vec2(640.0f, 80.0f));
    auto& heading = title.Add<cp::ui::Text>("This level cannot be played", 40, cp::Color{1.0f, 0.85f, 0.3f, 1.0f});
    heading.outline = 3.0f;
    cp::Object& body = scene().CreateObject("LevelErrorText", &canvas);
    auto& rect = body.Add<cp::ui::RectTransform>();
    rect.Stretch(40.0f);
    rect.sizeDelta.y -= 220.0f;  // below the title
    rect.anchoredPosition.y = -110.0f;
    auto& text = body.Add<cp::ui::Text>(message, 24, cp::Color::White(), cp::FontStyle::Regular);
    text.wrap = true;
    text.align = cp::ui::Text::Align::Left;
    text.valign = cp::ui::Text::VAlign::Top;
    text.outline = 2.0f;
    // Reached from the map: the player hears why in a toast and goes back to choose again.
    if (scene().HasScene(MAP_SCENE)) {
      BuildDialogLayer(scene());
      if (Toast::instance) Toast::instance->ShowMessage(toast, TOAST_TIME);
      Timer::Schedule(*this, TOAST_TIME, [this] { CUtils::LoadScene(scene(), MAP_SCENE, true); });
    }
  }
  // The short form of the message for the toast.
  std::string toast;
  static constexpr double TOAST_TIME = 3.0;
};

// The footer follows the designed area; on tall screens it stands off the bottom edge.
void FitFooter(cp::Scene& s) {
  cp::Object* footer = s.Find("Footer");
  if (!footer) return;
  FitCanvas(*footer);
  cp::Object* bar = footer->FindChild("FooterBar");
  auto* rect = bar ? bar->Get<cp::ui::RectTransform>() : nullptr;
  if (!rect) return;
  // Placed by its centre, where it stands now, so that the tall-screen places are its middle.
  rect->anchoredPosition.y += (0.5f - rect->pivot.y) * rect->sizeDelta.y;
  rect->pivot.y = 0.5f;
  bar->Add<footerinmain>();
}

// The cannon's picture follows its look number (GetCanonData settles it in the first frames).
class CannonLook : public cp::Behaviour {
 public:
  cp::SpriteRenderer* renderer = nullptr;
  void LateUpdate() override {
    if (!renderer || shown_ == GetCanonData::i) return;
    shown_ = GetCanonData::i;
    renderer->sprite = art::Cannon(shown_);
  }

 private:
  int shown_ = 0;
};

// The level thresholds of the cannon's looks: a new cannon after each of the first three boss
// levels, then after 100 and 140: look 1 up to level 20, 2 up to 40, 3 up to 60, 4 up to 100, 5 up
// to 140, 6 from 141 (the last threshold is never compared).
const std::vector<int> LEVEL_CANNON = {20, 40, 60, 100, 140, 200};
// The background by level ranges, for levels whose file names no backdrop of its own: a new one
// after each boss level (every twentieth), going round the backdrops the art draws.
const std::vector<int> BACKGROUND_LEVELS = {1, 21, 41, 61, 81, 101, 121, 141, 161, 181};

void BuildLevel(cp::Scene& s, const ContentOptions& options) {
  // Nothing an earlier level left in the shared values reaches this one.
  LevelState::Reset();
  AddScreenFitting(s, options);

  // The level chosen on the command line stands for the map's level button; replays and the
  // next level read the current level back.
  const int number = cp::Preferences::instance ? LevelController::GetCurrentLevel() : LevelNumber(options);
  cp::Object& progress = s.CreateObject("LevelProgress");
  RegisterLevelProgressDump(s, &progress);
  LevelState::RegisterDump(s, progress);
  LevelLoad load = LoadLevel(options.levelsDir, number);
  if (!load.ok()) {
    auto& error = s.CreateObject("LevelError").Add<LevelError>(load.Message());
    error.toast = "Level " + std::to_string(number) + " cannot be played: " +
                  (load.faults.empty() ? std::string("its file is faulty") : load.faults.front());
    return;
  }
  LevelFile& level = *load.level;
  RegisterLevelTemplates(s, level, "Level_" + std::to_string(number));

  EnsureAudio(s);
  auto& registry = s.CreateObject("MonoUtils").Add<MonoUtils>();
  registry.applyMaterial = [](cp::Object& target, const std::string& material) { ApplyBallMaterial(target, material); };
  registry.applyPicture = [](cp::Object& target, const std::string& picture) { ApplyPicture(target, picture); };
  for (int n = 0; n < art::HOLE_PICTURES; ++n) registry.HangKivo.push_back("Hole" + std::to_string(n));
  registry.smokeHolePrefab = "SmokeHole";

  s.Build("GetCanonData", [](cp::Object& o) { o.Add<GetCanonData>().levelCannon = LEVEL_CANNON; });
  cp::Object& background = s.CreateObject("Background");
  background.SetPosition({0.0f, 0.0f, 25.0f});
  auto& backgroundPicture = background.Add<cp::SpriteRenderer>(art::Backdrop(0));
  backgroundPicture.size = cp::Vec2(9.0f, 16.0f);
  auto& changer = background.Add<BackgroundChanger>();
  changer.image = &backgroundPicture;
  for (std::size_t k = 0; k < BACKGROUND_LEVELS.size(); ++k)
    changer.sprites.push_back(art::Backdrop(static_cast<int>(k) % art::BACKDROPS));
  changer.levelIndexes = BACKGROUND_LEVELS;

  cp::Object& cannon = BallShooter::BuildCannon(s, DEFAULT_CANNON, art::CannonSkeleton());
  cannon.Add<CannonLook>().renderer = &cannon.Add<cp::SpriteRenderer>(art::Cannon(GetCanonData::i));
  s.CreateObject("Bound").Add<Bound>();

  s.CreateObject("ScoreNumber").Add<ScoreNumber>();
  BuildFooter(s);
  FitFooter(s);

  cp::Object& holder = s.CreateObject("SphereControllers");
  auto& main = s.CreateObject("MainController").Add<MainController>();
  main.sphereControllersObject = &holder;
  main.attacks = level.attacks;
  main.level = number;
  main.music = shell_audio::LevelTrack(number);
  BuildLevelInterface(s, main);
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
