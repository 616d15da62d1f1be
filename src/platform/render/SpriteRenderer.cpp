/*
 * Applies the object's pose, scale and rotation to a sprite, converts the result to pixels through
 * the view and adds it to the draw list, with a second additive pass for a flash.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/scene/Object.h"

namespace cp {

void SpriteRenderer::Emit(DrawList& list, const WorldView& view) const {
  const Pose pose = ObjectPose();
  const Sprite& spr = pose.sprite ? *pose.sprite : sprite;
  if (!visible || !spr) return;
  const Object& o = object();
  const Vec3 scale = o.lossyScale();
  const float angle = o.angleZ();
  Vec2 off = pose.offset * Vec2(scale.x, scale.y);
  // The offset is in the object's own axes, so it turns with the object: at 90 degrees (1, 0)
  // becomes (0, 1).
  if (off != Vec2(0.0f)) {
    const float r = angle * DEG2RAD;
    off = {off.x * std::cos(r) - off.y * std::sin(r), off.x * std::sin(r) + off.y * std::cos(r)};
  }
  const Vec2 at = view.ToScreen(o.position() + Vec3(off, 0.0f));
  Vec2 px = (size ? *size : spr.worldSize()) * Vec2(scale.x, scale.y) * pose.scale * view.pixelsPerUnit;
  if (flipX) px.x = -px.x;
  if (flipY) px.y = -px.y;
  const Color c = color * pose.tint;
  const auto draw = view.exactPixels && !flipX && !flipY ? &EmitSpriteExact : &EmitSprite;
  draw(list, spr, at, px, angle + pose.angle, c, blend);
  // The flash fades with the sprite: 0.5 on alpha 0.5 adds white at 0.25.
  if (pose.flash > 0.0f) draw(list, spr, at, px, angle + pose.angle, Color::White().WithAlpha(pose.flash * c.a), Blend::Add);
}

}  // namespace cp
