#include "platform/render/Drawable.h"

#include <cmath>

#include "platform/scene/Object.h"

namespace cp {

Pose Drawable::ObjectPose() const {
  Pose pose;
  for (auto& c : object().components())
    if (auto* src = dynamic_cast<const PoseSource*>(c.get())) pose = pose.Then(src->CurrentPose());
  return pose;
}

void EmitSprite(DrawList& list, const Sprite& sprite, const Vec2& at, const Vec2& sizePx, float degrees,
                const Color& color, Blend blend) {
  if (!sprite) return;
  // Corners relative to the pivot, in screen pixels (y down).
  const float left = -sprite.pivot.x * sizePx.x, right = (1.0f - sprite.pivot.x) * sizePx.x;
  const float top = -(1.0f - sprite.pivot.y) * sizePx.y, bottom = sprite.pivot.y * sizePx.y;
  Vec2 c[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  if (degrees != 0.0f) {
    // Counter-clockwise in the world is clockwise in y-down pixels.
    const float r = -degrees * DEG2RAD, cs = std::cos(r), sn = std::sin(r);
    for (auto& p : c) p = {p.x * cs - p.y * sn, p.x * sn + p.y * cs};
  }
  for (auto& p : c) p += at;
  list.Quad(sprite.image.get(), c, sprite.rect, color, blend);
}

}  // namespace cp
