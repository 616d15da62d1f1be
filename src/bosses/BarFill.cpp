/*
 * Sizes a sprite to a clamped share of its full width, again on each new amount.
 */
#include "bosses/BarFill.h"

#include <algorithm>

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"

void BarFill::SetFillAmount(float amount) {
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
  Apply();
}

void BarFill::Apply() {
  auto* r = object().Get<cp::SpriteRenderer>();
  if (!r) return;
  // Half of a 1.6 wide bar is 0.8, so its centre moves to x = -0.4.
  const float w = fullSize.x * fillAmount;
  r->visible = w > 0.001f;
  r->size = cp::Vec2(w, fullSize.y);
  // Drawn about its centre: keep the left end still.
  object().SetLocalPosition({(w - fullSize.x) * 0.5f, 0.0f, 0.0f});
}
