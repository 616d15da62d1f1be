/*
 * Turns the pointer's state into press, drag, release and click reports for one object. Poll
 * drives it, at most once per clock tick: a new press is tested against the object's volume, and
 * pressed_ then keeps the gesture alive until the pointer is let go, wherever it moves meanwhile.
 * Hit tests use world units on the z = 0 plane, while drags are detected by comparing screen
 * positions.
 */
#include "shooter/UIEvent.h"

#include "platform/input/Input.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

UIEvent* UIEvent::instance = nullptr;

namespace {

template <typename List, typename... Args>
void Raise(const List& list, const Args&... args) {
  // Empty entries are skipped, since calling an empty std::function throws.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]) list[i](args...);
}

}  // namespace

cp::Vec3 UIEvent::PointerWorld() {
  if (!camera_) camera_ = scene().mainCamera();
  return PointerWorld(scene(), camera_.get());
}

cp::Vec3 UIEvent::PointerWorld(const cp::Scene& scene, const cp::Camera* camera) {
  const cp::Input& in = scene.input();
  if (camera) {
    cp::Vec3 w = camera->ScreenToWorld(in.pointerPosition());
    w.z = 0.0f;
    return w;
  }
  // Without a camera: the default view, centred on the origin.
  const float w = static_cast<float>(in.screenWidth()), h = static_cast<float>(in.screenHeight());
  // The half height follows the window's proportions. Screen y grows downwards and world y
  // upwards, hence the reversed sign below: p.y = 0 gives +hh, p.y = h gives -hh.
  const float hw = cp::Camera::DEFAULT_HALF_WIDTH, hh = hw * h / w;
  const cp::Vec2 p = in.pointerPosition();
  return {(p.x / w * 2.0f - 1.0f) * hw, (1.0f - p.y / h * 2.0f) * hh, 0.0f};
}

bool UIEvent::Contains(const cp::Vec3& world) const {
  const cp::Object& o = object();
  const cp::Vec3 centre = o.position();
  // Without a volume the target is a circle of radius 0.5 around the object's position. Depth is
  // ignored for both shapes.
  float r = 0.5f;
  cp::Vec3 c(0.0f);
  if (const auto* v = o.Get<cp::TriggerVolume>()) {
    c = v->center();
    if (v->shape() == cp::TriggerVolume::Shape::Box) {
      const cp::Vec3 h = v->halfExtents();
      const cp::Vec3 d = world - (centre + c);
      return std::abs(d.x) <= h.x && std::abs(d.y) <= h.y;
    }
    r = v->radius();
  }
  const cp::Vec3 d = world - (centre + c);
  return d.x * d.x + d.y * d.y <= r * r;
}

void UIEvent::Poll() {
  const cp::Tick now = scene().clock().Now();
  if (polled_ == now) return;
  polled_ = now;
  const cp::Input& in = scene().input();
  const cp::Vec2 at = in.pointerPosition();
  if (!pressed_) {
    if (in.pointerPressed() && in.pointerHeld() && Contains(PointerWorld())) {
      pressed_ = true;
      last_ = at;
      Raise(onMouseDown);
    }
    return;
  }
  if (!in.pointerHeld()) {
    // Cleared before the subscribers run, so they already see pressed() as false. The release is
    // reported before the click, and a release off the volume gives no click.
    pressed_ = false;
    Raise(onMouseUp);
    const cp::Vec3 w = PointerWorld();
    if (Contains(w)) Raise(onPointerClick, PointerEventData{at, w});
    return;
  }
  if (at != last_) {
    last_ = at;
    Raise(onMouseDrag);
  }
}
