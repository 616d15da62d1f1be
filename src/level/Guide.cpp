/*
 * Shows and closes the level's guides and records which are done. GuideController finds guides by
 * type in the scene and passes Show or Done on to every match; the guide itself switches its
 * content and writes the stored flag. GuideOfLevel is a separate lookup that only says which guide
 * belongs to a level.
 */
#include "level/Guide.h"

#include <nlohmann/json.hpp>

#include "platform/debug/DebugHooks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "progress/CPlayerPrefs.h"
#include "util/Timer.h"

// These names are also part of the stored keys, so changing one loses the done flag saved under
// the old name.
const char* Guide::Name(Type type) {
  static const char* const names[TYPES] = {"SwitchBalls", "TipSkipBall", "TipSwitchBalls", "boss",     "bossxanh",
                                           "ngaunhien",   "lua",         "khicau",         "bang",     "bossbang",
                                           "bossbien",    "banhno",      "bomtime"};
  const int i = static_cast<int>(type);
  return i >= 0 && i < TYPES ? names[i] : "Unknown";
}

void Guide::Show() {
  if (content) content->SetActive(true);
  // A time of -1 means no timer: the guide then stays until Done is called.
  if (autoHideAfterTime != -1.0) Timer::Schedule(*this, autoHideAfterTime, [this] { Done(); });
}

void Guide::Done() {
  if (content) content->SetActive(false);
  // For TipSkipBall the key is "is_guide_TipSkipBall_done". The flag is written even when the
  // guide has no content.
  CPlayerPrefs::SetBool(std::string("is_guide_") + Name(type) + "_done", true);
}

GuideController* GuideController::instance = nullptr;

void GuideController::Awake() {
  instance = this;
  scene().debug().AddDumpSection("guides", [this](nlohmann::json& dump) {
    auto list = nlohmann::json::array();
    // Searches the scene afresh, so the dump does not depend on an earlier Collect.
    for (Guide* g : scene().FindAll<Guide>())
      if (g->content && g->content->activeInHierarchy()) list.push_back(Guide::Name(g->type));
    dump["guides"] = list;
  }, &object());
}

void GuideController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GuideController::Collect() { guides = scene().FindAll<Guide>(); }

void GuideController::Show(Guide::Type type) {
  // Collected on each call, so guides created since the last one are found too.
  Collect();
  for (Guide* g : guides)
    if (g->type == type) g->Show();
}

bool GuideController::IsShowing(Guide::Type type) const {
  // Reads the list from the last Collect, so before any Show or Done the answer is false. The
  // first guide of the type decides.
  for (Guide* g : guides)
    if (g->type == type) return g->content && g->content->activeSelf();
  return false;
}

void GuideController::Done(Guide::Type type) {
  Collect();
  for (Guide* g : guides)
    if (g->type == type) g->Done();
}

bool GuideController::GuideOfLevel(int level, Guide::Type& out) {
  using T = Guide::Type;
  struct Row {
    std::initializer_list<int> levels;
    T type;
  };
  // No level stands in two rows; if one did, the earlier row would win. Level 20 gives bossxanh,
  // while level 3 is in no row, so the result is false and out keeps its value.
  static const Row table[] = {
      {{2, 4}, T::TipSkipBall},
      {{5, 7, 34444}, T::TipSwitchBalls},
      {{6, 19}, T::bossbien},
      {{8, 12, 23, 30000}, T::khicau},
      {{10, 35, 69, 83, 134, 219, 313, 851}, T::bomtime},
      {{20, 40, 60, 80, 100, 410, 430}, T::bossxanh},
      {{120, 140, 160, 180, 200}, T::banhno},
      {{210, 220, 230, 240, 250, 260}, T::bossbang},
      {{310, 320, 330, 340, 350, 420, 440}, T::boss},
      {{2500, 3500, 7000}, T::bang},
  };
  for (const Row& r : table)
    for (int l : r.levels)
      if (l == level) {
        out = r.type;
        return true;
      }
  return false;
}
