#pragma once
// The root of an interface tree, drawn over the world in screen space. Its virtual size is
// `referenceWidth` wide and as high as the screen's aspect makes it (720 × 1280 on a 9:16 screen),
// unless it is drawn through a camera: then the screen is as many virtual pixels as the camera
// shows world units times `pixelsPerUnit`, so that a fitting of the camera fits the canvas too.
// A canvas may take a size of its own, centred on the screen (the designed area of a fitted
// screen, with the rest of the screen around it).
// Canvases draw in sortingOrder, then creation order; inside one, parents before children.
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"

namespace cp {
class Camera;
}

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
  // When set, the screen's virtual size comes from what this camera shows.
  Ref<Camera> worldCamera;
  // Virtual pixels to a world unit through `worldCamera`.
  float pixelsPerUnit = 100.0f;

  static Vec2 VirtualSize(int screenW, int screenH, float referenceWidth);
  // The whole screen of w × h pixels in this canvas's virtual pixels.
  Vec2 ScreenVirtualSize(int screenW, int screenH) const;
  // Gives the canvas a size of its own in virtual pixels, centred on the screen; ClearSize makes
  // it fill the screen again.
  void SetSize(const Vec2& size) { size_ = size; }
  void ClearSize() { size_.reset(); }
  const std::optional<Vec2>& ownSize() const { return size_; }
  // The canvas rectangle for the current screen, in the screen's virtual pixels (origin at the
  // screen's bottom left).
  RectF rect() const;
  RectF RectFor(int screenW, int screenH) const;
  // Screen pixels (y down) to the virtual pixels of this canvas (y up).
  Vec2 ScreenToVirtual(const Vec2& screen) const;
  // A point of the canvas in world units, through `worldCamera` (or a camera at the origin).
  Vec3 VirtualToWorld(const Vec2& point) const;
  void EmitOverlay(DrawList& list, int width, int height) const override;

  // The pose of `o` alone (animators, button press, its local scale and turn) about its pivot.
  static Affine2 PoseOf(const Object& o, Color* tint);
  // The pose chain from `o` up to (not including) its canvas.
  static Affine2 PoseChain(const Object& o, Color* tint);

  ~Canvas() override;
  // The canvases of `scene`, one per object (the first, as Get finds it), in the order the objects
  // were made; inactive ones included.
  static std::vector<Canvas*> AllOf(const Scene& scene);

 protected:
  void OnAttached() override;

 private:
  std::optional<Vec2> size_;
};

}  // namespace cp::ui
