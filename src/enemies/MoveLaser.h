#pragma once
// The laser mover: glides its body between two or three waypoints (A → B → C → A, or A ↔ B) at
// `speed`. The top shooters on a level read and write the last one's `speed` while a laser charges.
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp {
class SkeletonAnimation;
}

class MoveLaser : public cp::Behaviour {
 public:
  static inline MoveLaser* instance = nullptr;

  cp::Vec3 A{0.0f}, B{0.0f}, C{0.0f};
  bool hasC = false;
  cp::Vec3 startPoint{0.0f};
  cp::Vec3 curPos{0.0f}, nexPos{0.0f};
  float speed = 1.0f;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void Start() override;
  void Update() override;
};
