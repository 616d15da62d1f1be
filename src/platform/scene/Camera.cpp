/*
 * Converts between screen pixels, counted down from the top left, and world units, counted up
 * around the camera's position. One half extent is fixed and the other follows from the screen's
 * shape; both conversions and the layout area build on these.
 */
#include "platform/scene/Camera.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace cp {

float Camera::HalfWidth(int w, int h) const {
  return fitWidth_ ? halfWidth_ : halfHeight_ * static_cast<float>(w) / static_cast<float>(h);
}
float Camera::HalfHeight(int w, int h) const {
  // With half-width 3.6 on a 720 by 1280 screen this gives 3.6 * 1280 / 720 = 6.4.
  return fitWidth_ ? halfWidth_ * static_cast<float>(h) / static_cast<float>(w) : halfHeight_;
}
float Camera::halfWidth() const {
  const Input& in = scene().input();
  return HalfWidth(in.screenWidth(), in.screenHeight());
}
float Camera::halfHeight() const {
  const Input& in = scene().input();
  return HalfHeight(in.screenWidth(), in.screenHeight());
}

float Camera::layoutHalfWidth() const {
  const float view = halfWidth();
  return layoutHalfWidth_ > 0.0f ? std::min(layoutHalfWidth_, view) : view;
}
float Camera::layoutHalfHeight() const {
  const float view = halfHeight();
  return layoutHalfHeight_ > 0.0f ? std::min(layoutHalfHeight_, view) : view;
}

Vec3 Camera::ScreenToWorld(const Vec2& screen) const {
  const Input& in = scene().input();
  const float w = static_cast<float>(in.screenWidth()), h = static_cast<float>(in.screenHeight());
  const Vec3 c = object().position();
  // Pixels become -1 to 1 across the screen, with y flipped: with half extents 3.6 and 6.4, pixel
  // (0, 0) lies 3.6 left of and 6.4 above the camera. The result's z is 0 whatever the camera's
  // own.
  return {c.x + (screen.x / w * 2.0f - 1.0f) * halfWidth(), c.y + (1.0f - screen.y / h * 2.0f) * halfHeight(), 0.0f};
}

Vec2 Camera::WorldToScreen(const Vec3& world) const {
  const Input& in = scene().input();
  const float w = static_cast<float>(in.screenWidth()), h = static_cast<float>(in.screenHeight());
  const Vec3 c = object().position();
  return {((world.x - c.x) / halfWidth() + 1.0f) * 0.5f * w, (1.0f - (world.y - c.y) / halfHeight()) * 0.5f * h};
}

}  // namespace cp
