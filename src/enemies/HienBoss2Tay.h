#pragma once
// The two-handed boss's appearance. Only what the shots read so far (the flight speed of `Ball1`
// and `BallLaser1`); its delayed appearance comes with the bosses.
#include "platform/scene/Behaviour.h"

class HienBoss2Tay : public cp::Behaviour {
 public:
  static inline HienBoss2Tay* instance = nullptr;
  // Units per second of the shots that read it.
  float speed = 3.0f;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
