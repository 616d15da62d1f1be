#pragma once
// The laser mover: glides its body between two or three waypoints (A → B → C → A, or A ↔ B) at
// `speed`. The top shooters on a level read and write the last one's `speed` while a laser charges.
#include "bosses/Glider.h"

class MoveLaser : public Glider {
 public:
  static inline MoveLaser* instance = nullptr;

  MoveLaser() : Glider(0) {}
  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
