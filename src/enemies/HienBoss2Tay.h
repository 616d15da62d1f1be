#pragma once
// The two-handed boss's appearance: shows `boss` `timeL` seconds after the start, and holds the
// flight speed of the shots `Ball1` and `BallLaser1`, which read it every frame. It stands on an
// object of its own, which stays active while the boss is hidden.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "util/Timer.h"

class HienBoss2Tay : public cp::Behaviour {
 public:
  static inline HienBoss2Tay* instance = nullptr;
  cp::Ref<cp::Object> boss;
  float timeL = 0.0f;
  // Units per second of the shots that read it.
  float speed = 3.0f;

  void Awake() override { instance = this; }
  void Start() override {
    Timer::Schedule(*this, timeL, [this] {
      if (boss) boss->SetActive(true);
    });
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
