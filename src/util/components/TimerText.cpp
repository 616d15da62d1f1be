#include "util/components/TimerText.h"

#include <cstdio>
#include <limits>

#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"

void TimerText::Start() {
  started_ = true;
  Show();
  if (runOnStart) Run();
}

void TimerText::OnEnable() {
  // Hiding ended the routine, not the count.
  if (started_ && isRunning) Run();
}

void TimerText::Run() {
  // One count at a time: a second routine would tick twice a second.
  if (routine_ != 0) StopRoutine(routine_);
  isRunning = true;
  routine_ = StartRoutine(Count());
}

cp::Routine TimerText::Count() {
  while (isRunning) {
    Show();
    co_await cp::WaitSeconds(1.0);
    if (countUp) {
      if (timeValue < std::numeric_limits<int>::max()) ++timeValue;
    } else if (timeValue <= 0) {
      // Cleared first, so a listener may run the count again.
      isRunning = false;
      routine_ = 0;
      onCountDownComplete.Raise();
      co_return;
    } else {
      --timeValue;
    }
  }
  routine_ = 0;
}

void TimerText::SetTime(int t) {
  timeValue = t < 0 ? 0 : t;
  Show();
}

std::string TimerText::TimeText() const {
  const int t = timeValue < 0 ? 0 : timeValue;
  const int hours = t / 3600, minutes = t / 60 % 60, seconds = t % 60;
  char buf[48];
  if (showHour && showMinute) {
    if (showSecond) std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours, minutes, seconds);
    else std::snprintf(buf, sizeof buf, "%02d:%02d", hours, minutes);
  } else {
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
  }
  return buf;
}

void TimerText::Show() {
  if (!text) text = object().Get<cp::ui::Text>();
  if (text) text->text = TimeText();
}
