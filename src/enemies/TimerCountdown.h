#pragma once
// The level countdown: seconds left on a timed level. Only what the chain touches so far (the
// seconds a time ball adds); the countdown itself comes with the timed obstacles.
#include "platform/scene/Behaviour.h"

class TimerCountdown : public cp::Behaviour {
 public:
  static inline TimerCountdown* instance = nullptr;
  // Seconds left.
  int timed = 0;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
