#pragma once
// A label that counts seconds up or down once a second of game time, shown as "MM:SS",
// "HH:MM" or "HH:MM:SS". Counting down, the tick after 00:00 raises onCountDownComplete and stops.
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "shell/Event.h"

namespace cp::ui {
class Text;
}

class TimerText : public cp::Behaviour {
 public:
  bool countUp = true;
  bool runOnStart = false;
  int timeValue = 0;  // seconds
  bool showHour = false;
  bool showMinute = true;
  bool showSecond = true;
  // The object's own text when not set.
  cp::ui::Text* text = nullptr;
  Event<> onCountDownComplete;
  bool isRunning = false;

  // Shows the time and, with runOnStart, runs.
  void Start() override;
  // A count that was going when the label was hidden goes on when it is shown again.
  void OnEnable() override;
  // Starts counting (again from the value it has; a count already going is replaced).
  void Run();
  // Clears isRunning only: the tick already waited for still comes once (changing the value
  // without showing it, or at 0 raising the completion), then the count ends.
  void Stop() { isRunning = false; }
  // Sets the time (not below 0) and shows it.
  void SetTime(int t);
  // The time as shown: with showHour and showMinute hours and minutes (and seconds with
  // showSecond), else minutes and seconds with the hours dropped.
  std::string TimeText() const;

 private:
  cp::Routine Count();
  void Show();
  cp::RoutineId routine_ = 0;
  bool started_ = false;
};
