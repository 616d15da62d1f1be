#pragma once
// The fill of a bar drawn over the board: it shows `fillAmount` of its full width, cut from the
// right.
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace cp {
class SpriteRenderer;
}

class BarFill : public cp::Behaviour {
 public:
  // World size of the full bar; its left end stays where the full bar's is.
  cp::Vec2 fullSize{1.6f, 0.18f};
  float fillAmount = 1.0f;

  void Start() override { Apply(); }
  void SetFillAmount(float amount);

 private:
  void Apply();
};
