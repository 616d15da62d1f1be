/*
 * Places the map when its scene opens and offers its actions. Awake reads the frontier once into
 * unlockLevel, and both the scroll position and the rating question in Start work from that copy.
 * Pop-ups go through DialogController and are left out when there is none. Start also registers
 * the debug dump sections and a script command that scrolls the map the way a drag does.
 */
#include "progress/MapController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "progress/CPlayerPrefs.h"
#include "progress/LevelButton.h"
#include "progress/LevelController.h"
#include "progress/ProgressDump.h"
#include "shell/Dialog.h"
#include "shell/fitting/CCamera.h"
#include "util/components/CButton.h"

MapController* MapController::instance = nullptr;

void MapController::Awake() {
  BaseController::Awake();
  instance = this;
  // Must come before the scroll position is set: ScrollTarget picks the button by unlockLevel.
  unlockLevel = LevelController::GetUnlockLevel();
  if (content) content->anchoredPosition = {0.0f, ScrollTarget(HalfViewHeight())};
}

void MapController::OnDestroy() {
  // Another controller may have taken the static pointer by now; only this one's own entry is
  // cleared.
  if (instance == this) instance = nullptr;
}

float MapController::HalfViewHeight() const {
  // Half the interface's height in world units, at 100 virtual pixels a unit.
  if (UICamera::instance) return UICamera::instance->GetHeight() * 100.0f;
  if (const cp::Camera* camera = scene().mainCamera()) return camera->halfHeight() * 100.0f;
  if (scrollRect)
    if (auto* view = scrollRect->object().Get<cp::ui::RectTransform>()) return view->Rect().h * 0.5f;
  // Used when there is no interface camera, no scene camera and no scroll view rectangle to
  // measure.
  return 640.0f;
}

float MapController::ScrollTarget(float halfHeight) const {
  if (!levelButtons || !content || levelButtons->children().empty()) return 0.0f;
  const auto& buttons = levelButtons->children();
  const int count = static_cast<int>(buttons.size());
  // The frontier can be one past the last level. With 100 buttons a frontier of 101 gives index
  // 100, clamped to 99, the last button.
  const int index = std::clamp(unlockLevel - 1, 0, count - 1);
  auto* rt = buttons[static_cast<std::size_t>(index)]->Get<cp::ui::RectTransform>();
  const float y = rt ? rt->anchoredPosition.y : 0.0f;
  // The content moves down, to negative y, as the view climbs. With content 3000 high and a half
  // view of 640, lowest is -1720; a button at y 1000 gives 384 - 1000 = -616, and one at y 100
  // gives 284, held at 0.
  const float lowest = -(content->size().y - 2.0f * halfHeight);
  // Content shorter than the view makes lowest positive. The min turns it into 0, because
  // std::clamp needs a lower bound that is not above the upper one.
  return std::clamp(0.6f * halfHeight - y, std::min(lowest, 0.0f), 0.0f);
}

bool MapController::ShouldAskRate(int level, bool rated, double now, double askRateTime) {
  if (rated) return false;
  // Passes for 6, 10, 15, 20 and so on; 5 is left out because multiples count only above 6.
  if (level != 6 && !(level > 6 && level % 5 == 0)) return false;
  // With no refusal stored askRateTime is 0, so a present-day clock is far past the period.
  return now - askRateTime > ASK_RATE_PERIOD;
}

void MapController::Start() {
  BaseController::Start();
  RegisterDumps();
  const bool rated = CPlayerPrefs::GetBool("rate_game", false);
  if (ShouldAskRate(unlockLevel, rated, Quillon::Utils::CurrentTime(), Quillon::Utils::GetAskRateTime()))
    if (DialogController* dialogs = DialogController::instance) dialogs->ShowDialog(DialogType::Rate, DialogShow::REPLACE_CURRENT);
}

void MapController::OpenShop() {
  DialogController* dialogs = DialogController::instance;
  if (!dialogs) return;
  // The shop's first tab holds the boosters; the tabs come with the shop.
  if (Dialog* shop = dialogs->GetDialog(DialogType::Shop)) {
    dialogs->ShowDialog(shop, DialogShow::REPLACE_CURRENT);
    return;
  }
  dialogs->ShowOkDialog("Shop", "The shop opens soon.", nullptr, DialogShow::REPLACE_CURRENT);
}

void MapController::Scroll(float dy) {
  // The drag moves the content, not the view: going up the map means pulling the content down,
  // hence the minus sign.
  if (scrollRect) scrollRect->Drag({0.0f, -dy});
}

float MapController::scrollY() const { return content ? -content->anchoredPosition.y : 0.0f; }

void MapController::RegisterDumps() {
  cp::DebugHooks& hooks = scene().debug();
  hooks.AddDumpSection("map", [this](nlohmann::json& dump) {
    auto buttons = nlohmann::json::array();
    if (levelButtons)
      for (const cp::Object* o : levelButtons->children()) {
        const auto* b = o->Get<LevelButton>();
        const auto* look = o->Get<CButton>();
        // Children without a LevelButton are skipped, so the dump can hold fewer entries than
        // levelButtons has children.
        if (!b) continue;
        buttons.push_back({{"level", b->level},
                           {"active", look ? look->IsActive() : true},
                           {"stars", b->shownStars()},
                           {"effect", b->effect() != nullptr}});
      }
    float room = 0.0f;
    if (content && scrollRect)
      if (auto* view = scrollRect->object().Get<cp::ui::RectTransform>()) room = std::max(0.0f, content->size().y - view->Rect().h);
    dump["map"] = {{"scrollY", scrollY()}, {"maxScrollY", room}, {"unlockLevel", unlockLevel}, {"buttons", buttons}};
  }, &object());
  RegisterLevelProgressDump(scene(), &object());
  hooks.AddScriptHandler("scroll", [this](const nlohmann::json& value, std::string& error) {
    if (!value.is_number()) {
      error = "expected a distance in virtual pixels (a number)";
      return false;
    }
    Scroll(value.get<float>());
    return true;
  }, &object());
}
