#pragma once
// The marker ball that runs once along a path ahead of the first wave, at its template's speed.
// It is never in a chain's list and is removed at the hole without counting as a lost ball.
#include "chain/Sphere.h"

class Trace : public Sphere {
 public:
  Trace() { type = Type::Trace; }
  void Update() override { MyUpdate(); }
};
