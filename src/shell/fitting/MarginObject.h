#pragma once
// Pins its object to edges of the visible area once, before the first frame: each edge flag puts
// it that many world units inside that edge (the other coordinates stay).
#include "platform/scene/Behaviour.h"

class MarginObject : public cp::Behaviour {
 public:
  bool isMarginLeft = false, isMarginRight = false, isMarginTop = false, isMarginBottom = false;
  float marginLeft = 0.0f, marginRight = 0.0f, marginTop = 0.0f, marginBottom = 0.0f;

  void Start() override;
};
