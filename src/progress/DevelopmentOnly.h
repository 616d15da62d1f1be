#pragma once
// Development switches a developer places in a scene: once before its first frame it can set the
// rubies balance, set the unlocked level, and wipe every preference, in that order.
#include "platform/scene/Behaviour.h"

class DevelopmentOnly : public cp::Behaviour {
 public:
  bool setRuby = false;
  int ruby = 0;
  bool setUnlockLevel = false;
  int unlockLevel = 1;
  bool clearAllPrefs = false;

  void Start() override;
};
