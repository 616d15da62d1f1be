/*
 * Turns sprites into quads on a DrawList, measuring the corners from the pivot. EmitSprite takes
 * any size, flip or angle; EmitSpriteExact swaps an upright sprite for a copy that frames::Resized
 * made at the drawn size, and hands the other cases to EmitSprite. ObjectPose folds the poses of
 * an object's components, in their order, into the one its drawable applies.
 */
#include "platform/render/Drawable.h"

#include <cmath>

#include "platform/render/PixelFrames.h"
#include "platform/scene/Object.h"

namespace cp {

Pose Drawable::ObjectPose() const {
  Pose pose;
  for (auto& c : object().components())
    if (auto* src = As<const PoseSource>(c.get())) pose = pose.Then(src->CurrentPose());
  return pose;
}

void EmitSprite(DrawList& list, const Sprite& sprite, const Vec2& at, const Vec2& sizePx, float degrees,
                const Color& color, Blend blend) {
  if (!sprite) return;
  // Corners relative to the pivot, in screen pixels (y down).
  const float left = -sprite.pivot.x * sizePx.x, right = (1.0f - sprite.pivot.x) * sizePx.x;
  // The pivot counts up from the bottom while pixels count down: pivot.y 0.25 at height 40 gives
  // top -30 and bottom 10.
  const float top = -(1.0f - sprite.pivot.y) * sizePx.y, bottom = sprite.pivot.y * sizePx.y;
  Vec2 c[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  if (degrees != 0.0f) {
    // Counter-clockwise in the world is clockwise in y-down pixels.
    const float r = -degrees * DEG2RAD, cs = std::cos(r), sn = std::sin(r);
    for (auto& p : c) p = {p.x * cs - p.y * sn, p.x * sn + p.y * cs};
  }
  // Moved only after the turn, so that the sprite turns about its pivot.
  for (auto& p : c) p += at;
  list.Quad(sprite.image.get(), c, sprite.rect, color, blend);
}

void EmitSpriteExact(DrawList& list, const Sprite& sprite, const Vec2& at, const Vec2& sizePx, float degrees,
                     const Color& color, Blend blend) {
  if (!sprite) return;
  const int w = static_cast<int>(std::lround(sizePx.x)), h = static_cast<int>(std::lround(sizePx.y));
  // Turned, flipped or very large pictures go the general way.
  if (degrees != 0.0f || w <= 0 || h <= 0 || w > 2048 || h > 2048) {
    EmitSprite(list, sprite, at, sizePx, degrees, color, blend);
    return;
  }
  const Image* img = frames::Resized(*sprite.image, sprite.rect, w, h);
  if (!img) return;
  // Placed by the rounded size, not sizePx: 100.3 - 0.5 * 25 = 87.8 becomes 88.
  const float x = std::round(at.x - sprite.pivot.x * static_cast<float>(w));
  const float y = std::round(at.y - (1.0f - sprite.pivot.y) * static_cast<float>(h));
  list.Rect(img, x, y, static_cast<float>(w), static_cast<float>(h), {0, 0, w, h}, color, blend);
}

}  // namespace cp
