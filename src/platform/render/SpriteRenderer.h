#pragma once
// Draws a picture at its object's position, turned by the object's rotation about z and sized by
// its scale. Animators on the same object pose it (offset, scale, tint, flash, picture swap).
//
//   auto& r = hole.Add<cp::SpriteRenderer>(content::art::HolePicture(0));
//   r.color = cp::Color::White().WithAlpha(0.5f);
#include <optional>

#include "platform/render/Drawable.h"

namespace cp {

class SpriteRenderer : public Drawable {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite s) : sprite(std::move(s)) {}

  Sprite sprite;
  Color color = Color::White();
  bool flipX = false, flipY = false;
  // World size to draw at instead of the sprite's own (before the object's scale).
  std::optional<Vec2> size;
  Blend blend = Blend::Alpha;

  void Emit(DrawList& list, const WorldView& view) const override;
};

}  // namespace cp
