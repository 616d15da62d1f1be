#include "util/components/ClockText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"
#include "util/CUtils.h"

void ClockText::Start() {
  started_ = true;
  ShowClockText();
}

void ClockText::OnEnable() {
  // Routines end with deactivation: a clock shown again starts over from the device's clock.
  if (started_) ShowClockText();
}

void ClockText::OnApplicationPause(bool paused) {
  // Game time stood still while the app was away; the device's clock did not.
  if (paused || !started_ || !object().activeInHierarchy()) return;
  if (Available()) {
    if (routine_ != 0) {
      StopRoutine(routine_);
      routine_ = 0;
      Finish();
    }
    return;
  }
  UpdateTimeClockText();
}

bool ClockText::Available() const { return CUtils::IsActionAvailable(action, duration, availableFirstTime); }

int ClockText::Remaining() const {
  // Whole seconds since the mark, in doubles: a time far off cannot overflow.
  const double elapsed = std::trunc(CUtils::GetCurrentTime() - CUtils::GetActionTime(action));
  const double left = static_cast<double>(duration) - elapsed;
  return static_cast<int>(std::clamp(left, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

void ClockText::ShowClockText() {
  if (routine_ != 0) StopRoutine(routine_);
  routine_ = 0;
  if (Available()) {
    Finish();
    return;
  }
  remainingTime = Remaining();
  routine_ = StartRoutine(CountDown());
}

void ClockText::UpdateTimeClockText() {
  if (Available()) return;
  remainingTime = Remaining();
  Show(ClockFormat(remainingTime));
}

cp::Routine ClockText::CountDown() {
  while (true) {
    Show(ClockFormat(remainingTime));
    co_await cp::WaitSeconds(1.0);
    --remainingTime;
    if (remainingTime < 1) break;
  }
  routine_ = 0;
  Finish();
}

void ClockText::Finish() {
  Show(contentWhenComplete);
  onClockComplete.Raise();
}

std::string ClockText::ClockFormat(int seconds) {
  const int t = std::max(seconds, 0);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
  return buf;
}

void ClockText::Show(const std::string& value) {
  if (!text) text = object().Get<cp::ui::Text>();
  if (text) text->text = value;
}
