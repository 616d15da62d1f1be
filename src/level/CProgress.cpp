/*
 * Turns a score into a bar width and a set of reached thresholds. SetCurrent stores the value and
 * UpdateUI derives the rest from it, lighting a star the first time its threshold is met.
 */
#include "level/CProgress.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/debug/DebugHooks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

void CProgress::Start() {
  if (!rectransform) rectransform = object().Get<cp::ui::RectTransform>();
  // The full width has to be read before the first UpdateUI, which shrinks the bar to zero.
  maxWidth = rectransform ? rectransform->size().x : 0.0f;
  reachTargets.assign(targetsPercent.size(), false);
  // A score set before Start is replaced by zero here.
  current_ = 0.0f;
  started_ = true;
  UpdateUI();
  scene().debug().AddDumpSection("progress", [this](nlohmann::json& dump) {
    dump["progress"] = {{"current", current_}, {"max", maxProgress}, {"reached", reachTargets},
                        {"targets", targetsPercent}};
  }, &object());
}

void CProgress::SetCurrent(float value) {
  current_ = value;
  UpdateUI();
}

void CProgress::UpdateUI() {
  if (maxProgress == 0.0f || !started_) return;
  // A score of 650 out of 1000 gives 0.65: the bar takes 65% of maxWidth and the thresholds 0.3
  // and 0.6 are reached. The clamp keeps a higher score inside the bar, so a threshold above 1
  // cannot be reached.
  const float f = std::clamp(current_ / maxProgress, 0.0f, 1.0f);
  if (rectransform) rectransform->SetSize({f * maxWidth, rectransform->size().y});
  for (std::size_t i = 0; i < targetsPercent.size() && i < reachTargets.size(); ++i) {
    // The flag lets a star be lit once and keeps it when the score falls, although the bar
    // shrinks.
    if (!reachTargets[i] && targetsPercent[i] <= f) {
      OnReachTarget(static_cast<int>(i));
      reachTargets[i] = true;
    }
  }
}

void CProgress::OnReachTarget(int index) {
  // There may be fewer stars than thresholds; one without a star still counts as reached.
  if (index >= 0 && index < static_cast<int>(stars.size()) && stars[static_cast<std::size_t>(index)])
    stars[static_cast<std::size_t>(index)]->SetActive(true);
}

int CProgress::GetReachedTarget() const {
  return static_cast<int>(std::count(reachTargets.begin(), reachTargets.end(), true));
}
