/*
 * Builds the single object tree that stays alive across scene loads and offers it to a scene as a
 * template. EnsurePersistent registers the template and instantiates it, which runs
 * BuildPersistent; that adds the guard component first, then the controllers and audio players,
 * and last the ad overlay and the fader. Most of the state is reached through statics such as
 * ScreenFader::instance, so the dump callbacks look those up when a dump is taken and do not keep
 * pointers from build time.
 */
#include "content/PersistentObject.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "content/AdOverlay.h"
#include "content/AudioObjects.h"
#include "content/art/Art.h"
#include "economy/AdmobController.h"
#include "economy/CurrencyController.h"
#include "economy/ShopDialog.h"
#include "economy/VideoAdsController.h"
#include "economy/CFirebase.h"
#include "economy/ConfigController.h"
#include "economy/PromoteController.h"
#include "enemies/RubyIncrease.h"
#include "platform/anim/Animator.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shell/BaseController.h"
#include "shell/Dialog.h"
#include "shell/DonotDestroyOnLoad.h"
#include "shell/ScreenFader.h"
#include "shell/fitting/ScreenFitting.h"
#include "util/CUtils.h"
#include "util/JobWorker.h"

namespace content {

namespace {

// Over every other canvas, the dialogs and the toast included.
constexpr int FADER_SORTING_ORDER = 1000;

// The controller is made on the first call and shared afterwards. The fade_out trigger works from
// any state and plays FadeOut, which runs on into OUT_STATE and stays dark there; fade_in plays
// FadeIn, which runs on into Idle and stays clear. The black itself comes from the Image in
// BuildFader, as these poses only set the tint.
std::shared_ptr<const cp::AnimatorController> FaderAnimator() {
  static std::shared_ptr<const cp::AnimatorController> c = [] {
    cp::Pose clear;
    clear.tint = cp::Color::White().WithAlpha(0.0f);
    cp::Pose dark;
    const float length = static_cast<float>(ScreenFader::DURATION);
    auto a = std::make_shared<cp::AnimatorController>();
    a->name = "ScreenFader";
    a->defaultState = "Idle";
    a->states = {{"Idle", 0.0f, false, "", {{0.0f, clear}}},
                 {"FadeOut", length, false, ScreenFader::OUT_STATE, {{0.0f, clear}, {1.0f, dark}}},
                 {ScreenFader::OUT_STATE, 0.0f, false, "", {{0.0f, dark}}},
                 {"FadeIn", length, false, "Idle", {{0.0f, dark}, {1.0f, clear}}}};
    a->transitions = {{"*", "FadeOut", "fade_out"}, {"*", "FadeIn", "fade_in"}};
    return a;
  }();
  return c;
}

void BuildFader(cp::Object& root) {
  cp::Scene& s = root.scene();
  cp::Object& canvasObj = s.CreateObject("ScreenFader", &root);
  canvasObj.Add<cp::ui::RectTransform>().Stretch();
  canvasObj.Add<cp::ui::Canvas>().sortingOrder = FADER_SORTING_ORDER;
  // The whole screen, cover bars included, in every scene it lives through.
  FitCanvas(canvasObj, true);
  cp::Object& picture = s.CreateObject("ScreenFaderImage", &canvasObj);
  picture.Add<cp::ui::RectTransform>().Stretch();
  picture.Add<cp::ui::Image>(art::WhiteSprite(), cp::Color::Black()).raycastTarget = true;
  auto& anim = picture.Add<cp::Animator>(FaderAnimator());
  // The fader sits on the canvas object and not on the picture, so it stays active while the
  // picture is switched off.
  auto& fader = canvasObj.Add<ScreenFader>();
  fader.image = &picture;
  fader.anim = &anim;
  // The picture covers the whole screen and is a raycast target, so left active it would catch
  // input even when fully clear.
  picture.SetActive(false);
}

// The sections of the dump that do not belong to one scene.
class PersistentDumps : public cp::Behaviour {
 public:
  void Awake() override {
    cp::DebugHooks& hooks = scene().debug();
    hooks.AddDumpSection("sceneName", [this](nlohmann::json& dump) { dump["sceneName"] = scene().sceneName(); }, &object());
    hooks.AddDumpSection("fader", [](nlohmann::json& dump) {
      // With no fader alive, both values are reported as false.
      const ScreenFader* f = ScreenFader::instance;
      dump["fader"] = {{"visible", f && f->visible()}, {"blocking", f && f->blocking()}};
    }, &object());
    hooks.AddDumpSection("enterCounts", [this](nlohmann::json& dump) {
      nlohmann::json counts = nlohmann::json::object();
      for (const auto& [index, name] : scene().sceneNames())
        counts[name] = CUtils::GetNumofEnterScene(name);
      dump["enterCounts"] = counts;
    }, &object());
    hooks.AddDumpSection("economy", [](nlohmann::json& dump) {
      dump["rubies"] = CurrencyController::GetBalance();
      dump["leaderboardScore"] = CUtils::GetLeaderboardScore();
      dump["rubySwitch"] = RubyIncrease::flag;
      // The "shop" key appears only while a ShopDialog that is not closing is in the list. Without
      // a dialog controller or such a dialog the key is left out, so a reader must not expect it.
      if (const DialogController* dialogs = DialogController::instance)
        for (const Dialog* d : dialogs->dialogs)
          if (const auto* shop = dynamic_cast<const ShopDialog*>(d); shop && !shop->closing())
            dump["shop"] = {{"tab", shop->currentTab()}};
    }, &object());
  }
};

void BuildPersistent(cp::Object& root) {
  // A copy made while one exists destroys itself when it wakes, before anything below it does.
  root.Add<DonotDestroyOnLoad>();
  // Stops a surplus copy with nothing but its guard, so no second set of controllers, players or
  // dump sections is built. On the first build the pointer must still be null here, which means
  // the guard may set it only after the Add above.
  if (DonotDestroyOnLoad::instance) return;
  root.Add<PersistentDumps>();
  root.Add<JobWorker>();
  // The content server's configuration and promotion list, and the analytics sender.
  root.Add<ConfigController>();
  root.Add<PromoteController>();
  // A promoted game's reward is paid in rubies.
  PromoteController::creditRubies = [](int value) { CurrencyController::CreditBalance(value); };
  root.Add<AnalyticsPump>();
  AddAudioPlayers(root);
  root.Add<AdmobController>();
  root.Add<VideoAdsController>();
  BuildAdOverlay(root);
  BuildFader(root);
}

}  // namespace

void RegisterPersistentTemplate(cp::Scene& scene) {
  if (!scene.HasTemplate(BaseController::PERSISTENT_TEMPLATE))
    scene.RegisterTemplate(BaseController::PERSISTENT_TEMPLATE, BuildPersistent);
}

// The template has to be registered before Instantiate, which finds it by name.
void EnsurePersistent(cp::Scene& scene) {
  if (DonotDestroyOnLoad::instance) return;
  RegisterPersistentTemplate(scene);
  scene.Instantiate(BaseController::PERSISTENT_TEMPLATE);
}

}  // namespace content
