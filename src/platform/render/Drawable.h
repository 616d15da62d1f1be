#pragma once
// Things the scene renderer draws. World drawables are sorted by z (further first), then by
// sortingOrder, then by creation; overlays (interface canvases) are drawn on top of the world in
// their own order.
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/Pose.h"
#include "platform/scene/Component.h"

namespace cp {

class Object;

// Maps the world to target pixels for one frame.
struct WorldView {
  Vec2 center{0.0f};       // camera position in world units
  float pixelsPerUnit = 100.0f;
  int width = 0, height = 0;  // target pixels
  double time = 0.0;       // game time, for effects that are a function of time
  // The target is drawn by the software renderer: pictures are better made at their drawn size
  // (see PixelFrames.h) than scaled or turned while drawing.
  bool exactPixels = false;

  Vec2 ToScreen(const Vec3& w) const {
    return {(w.x - center.x) * pixelsPerUnit + static_cast<float>(width) * 0.5f,
            static_cast<float>(height) * 0.5f - (w.y - center.y) * pixelsPerUnit};
  }
};

class Drawable : public Component {
 public:
  // Within one z, higher orders draw later (on top). A ball's shadow uses -1.
  int sortingOrder = 0;
  bool visible = true;
  virtual void Emit(DrawList& list, const WorldView& view) const = 0;

 protected:
  // The combined pose of every PoseSource on this object.
  Pose ObjectPose() const;
};

class OverlayDrawable : public Component {
 public:
  int sortingOrder = 0;
  virtual void EmitOverlay(DrawList& list, int width, int height) const = 0;
};

// Appends a sprite as a quad centred per its pivot at screen point `at`, rotated by `degrees`
// (counter-clockwise on screen) and sized `sizePx` (negative sizes flip).
void EmitSprite(DrawList& list, const Sprite& sprite, const Vec2& at, const Vec2& sizePx, float degrees,
                const Color& color, Blend blend = Blend::Alpha);
// The same for the software renderer: an upright sprite comes from a copy made at its drawn size
// (placed on whole pixels); a turned one is drawn as EmitSprite does.
void EmitSpriteExact(DrawList& list, const Sprite& sprite, const Vec2& at, const Vec2& sizePx, float degrees,
                     const Color& color, Blend blend = Blend::Alpha);

}  // namespace cp
