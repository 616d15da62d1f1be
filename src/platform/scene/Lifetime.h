#pragma once
// Removes its object a number of seconds after the object's first frame. Whoever creates the
// object may change `seconds` before then (a template's default lifetime gives way to the caller's).
#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"

namespace cp {

class Lifetime : public Behaviour {
 public:
  explicit Lifetime(double seconds) : seconds(seconds) {}
  void Start() override { scene().Destroy(object(), seconds); }

  double seconds;
};

}  // namespace cp
