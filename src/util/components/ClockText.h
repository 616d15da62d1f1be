#pragma once
// A countdown to the moment an action timer (CUtils::IsActionAvailable) lets its action happen
// again, shown as "HH:MM:SS"; when it is there, the label shows `contentWhenComplete` and
// onClockComplete is raised. The count runs on game time and is set right from the device's clock
// whenever the app comes back from the background.
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "shell/Event.h"

namespace cp::ui {
class Text;
}

class ClockText : public cp::Behaviour {
 public:
  std::string action;
  int duration = 0;  // the action's period in seconds
  std::string contentWhenComplete;
  bool availableFirstTime = true;
  // The object's own text when not set.
  cp::ui::Text* text = nullptr;
  Event<> onClockComplete;
  int remainingTime = 0;

  // Starts the clock (and again each time it is shown after that).
  void Start() override;
  void OnEnable() override;
  void OnApplicationPause(bool paused) override;

  // Counts down the time left, or shows the completion when the action is available.
  void ShowClockText();
  // While the action is not available: the time left, read again from the device's clock.
  void UpdateTimeClockText();

  static std::string ClockFormat(int seconds);

 private:
  bool Available() const;
  int Remaining() const;
  cp::Routine CountDown();
  void Finish();
  void Show(const std::string& value);
  cp::RoutineId routine_ = 0;
  bool started_ = false;
};
