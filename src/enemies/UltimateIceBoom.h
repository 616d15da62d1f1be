#pragma once
// The ice bomb of a level. Only what the chain touches so far (the two objects a fired ball puts
// out when it hits the fire); the countdown and blast come with the timed obstacles.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

class UltimateIceBoom : public cp::Behaviour {
 public:
  static inline UltimateIceBoom* instance = nullptr;
  cp::Ref<cp::Object> plane;
  cp::Ref<cp::Object> explosion;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
