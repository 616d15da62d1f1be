#pragma once
// Timed hazards and helpers: the bomb timer that loses the level, the spawner of time-bonus
// objects and the charge button.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

// Counts down from 6, 7 or 8 (each digit shown for as many seconds as it says) and then ends the
// level, unless it is removed first.
class BombTime : public cp::Behaviour {
 public:
  // Digit pictures 0..8 by name (applied to `timer` through the level's picture hook).
  std::vector<std::string> so;
  cp::Ref<cp::Object> timer;

  void Start() override;
  // The digit shown, -1 before the first.
  int digit() const { return digit_; }

 private:
  cp::Routine Count(int a);
  int digit_ = -1;
};

// Creates a time-bonus object at one of its points at a steady interval.
class HienTimerBall : public cp::Behaviour {
 public:
  std::string BallTime;
  float time = 5.0f;
  std::vector<cp::Vec3> point;

  void Start() override;

 private:
  cp::Routine Spawn();
};

// The charge button: when full it turns the cannon's ball into an Ultimate ball. Nothing charges
// it, so it stays empty.
class UltiMate : public cp::Behaviour {
 public:
  static inline UltiMate* instance = nullptr;
  float value = 0.0f;
  float max = 1000.0f;
  // The image filled to value / max.
  cp::Ref<cp::Object> ultimate;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Onclick();
};
