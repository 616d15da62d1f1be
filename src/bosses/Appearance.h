#pragma once
// Bosses that come on after a while. These stand on an object of their own, which stays active
// while the boss's body is hidden.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp {
class Object;
}

// Shows `boss` `timeL` seconds after the start.
class HienBoss : public cp::Behaviour {
 public:
  cp::Ref<cp::Object> boss;
  float timeL = 0.0f;

  void Start() override;
};

// Only while the ruby switch is on when it starts: shows `boss` after `timeL` seconds and removes
// it `timeHide` seconds later. With the switch off the boss stays hidden for good.
class HienBoss2 : public cp::Behaviour {
 public:
  cp::Ref<cp::Object> boss;
  float timeHide = 0.0f;
  float timeL = 0.0f;

  void Start() override;
};
