#pragma once
// An orthographic camera looking along +z at the x-y plane. By default it shows a fixed
// half-width in world units and takes its half-height from the screen's aspect; a fitting
// behaviour may set the half-height instead.
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace cp {

class Camera : public Component {
 public:
  // 3.6 world units either side: 720 virtual pixels at 200 pixels a unit.
  static constexpr float DEFAULT_HALF_WIDTH = 3.6f;

  void FitWidth(float halfWidth) {
    fitWidth_ = true;
    halfWidth_ = halfWidth;
  }
  void FitHeight(float halfHeight) {
    fitWidth_ = false;
    halfHeight_ = halfHeight;
  }

  // Half extents in world units for a screen of the given size.
  float HalfWidth(int screenW, int screenH) const;
  float HalfHeight(int screenW, int screenH) const;
  // Half extents for the current screen (from the scene's input).
  float halfWidth() const;
  float halfHeight() const;

  // The part of the view the game is laid out on, as half extents in world units: a fitting that
  // shows more than its designed area (covered by bars at the sides, say) sets it, so that what
  // belongs to the play area ends where the player can see it. Unset, it is the whole view.
  void SetLayoutArea(float halfWidth, float halfHeight) {
    layoutHalfWidth_ = halfWidth;
    layoutHalfHeight_ = halfHeight;
  }
  void ClearLayoutArea() { layoutHalfWidth_ = layoutHalfHeight_ = 0.0f; }
  // The layout area's half extents for the current screen (never more than the view).
  float layoutHalfWidth() const;
  float layoutHalfHeight() const;

  // What the renderer clears the screen to before drawing the world.
  Color background = Color::Hex(0x101830FF);

  Vec3 ScreenToWorld(const Vec2& screen) const;
  Vec2 WorldToScreen(const Vec3& world) const;

 private:
  bool fitWidth_ = true;
  float halfWidth_ = DEFAULT_HALF_WIDTH;
  float halfHeight_ = 6.4f;
  float layoutHalfWidth_ = 0.0f, layoutHalfHeight_ = 0.0f;  // 0: the whole view
};

}  // namespace cp
