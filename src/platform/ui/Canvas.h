#pragma once
// The root of an interface tree, drawn over the world in screen space. Its virtual size is
// `referenceWidth` wide and as high as the screen's aspect makes it (720 × 1280 on a 9:16 screen).
// Canvases draw in sortingOrder, then creation order; inside one, parents before children.
#include "platform/core/Math.h"
#include "platform/render/Drawable.h"
#include "platform/ui/RectTransform.h"

namespace cp::ui {

class Graphic;

// Maps virtual pixels of a canvas to target pixels, with the poses of the elements above.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx ; y' = b x + d y + ty
  Vec2 Apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty};
  }
  bool Invert(Affine2& out) const;
};

struct UIDrawContext {
  float scale = 1.0f;  // target pixels per virtual pixel
  int width = 0, height = 0;
  Affine2 pose;        // virtual → virtual, the poses of the element and its parents
  float alpha = 1.0f;  // product of the pose tints' alpha
  Color tint = Color::White();
  Vec2 ToScreen(const Vec2& v) const {
    const Vec2 p = pose.Apply(v);
    return {p.x * scale, static_cast<float>(height) - p.y * scale};
  }
};

class Canvas : public OverlayDrawable {
 public:
  float referenceWidth = 720.0f;

  static Vec2 VirtualSize(int screenW, int screenH, float referenceWidth);
  // The canvas rectangle for the current screen.
  RectF rect() const;
  void EmitOverlay(DrawList& list, int width, int height) const override;

  // The pose of `o` alone (animators, button press, its local scale and turn) about its pivot.
  static Affine2 PoseOf(const Object& o, Color* tint);
  // The pose chain from `o` up to (not including) its canvas.
  static Affine2 PoseChain(const Object& o, Color* tint);

 protected:
  void OnAttached() override;
};

}  // namespace cp::ui
