#pragma once
// The level countdown: seconds left on a timed level, shown as "Timer:  N", with a hurry-up at 10.
// Running out wins the level (a completed path) or ends it at once. Fired balls that touch a
// time-bonus object add seconds.
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

class MainController;

class TimerCountdown : public cp::Behaviour {
 public:
  static inline TimerCountdown* instance = nullptr;
  // The object whose text shows the count.
  cp::Ref<cp::Object> timerCountdown;
  // Seconds left.
  int timed = 0;
  // True: running out wins the level.
  bool _winOrLose = false;
  cp::Ref<cp::Object> hurryUp;
  MainController* _mainController = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool hurryUpShown() const { return hurryUp && hurryUp->activeSelf(); }
  bool ranOut() const { return ranOut_; }

 private:
  cp::Routine motgiay();
  void ShowText(bool shown, int seconds);
  bool ranOut_ = false;
};
