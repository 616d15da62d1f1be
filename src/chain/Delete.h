#pragma once
// An object that goes away as soon as a ball touches it.
#include "platform/scene/Behaviour.h"

class Delete : public cp::Behaviour {
 public:
  void OnTriggerEnter(cp::Object& other) override;
};
