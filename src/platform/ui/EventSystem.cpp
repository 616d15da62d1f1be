/*
 * Finds what lies under the pointer and turns presses, drags and releases into clicks and
 * scrolling. A screen point is tested against the canvases, top one first, by carrying it into the
 * space of each element visited; controls with trigger volumes in the world are tried only when no
 * graphic takes it. Update keeps the control and the scroll view found at the press until the
 * release. Once the travel passes the threshold the view takes over and the click is dropped.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/debug/DebugHooks.h"
#include "platform/input/Input.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace cp::ui {

EventSystem& EventSystem::Ensure(Scene& scene) {
  // An event system on an inactive object still counts, so no second one is made beside it.
  for (auto& o : scene.objects())
    if (!o->destroyed())
      if (auto* es = o->Get<EventSystem>()) return *es;
  return scene.CreateObject("EventSystem").Add<EventSystem>();
}

void EventSystem::Awake() {
  scene().debug().AddScriptHandler(
      "click",
      [this](const nlohmann::json& value, std::string& error) {
        if (!value.is_string()) {
          error = "expected the name of a button (a string)";
          return false;
        }
        const std::string name = value.get<std::string>();
        if (!ClickNamed(scene(), name)) {
          error = "no active, interactable button named '" + name + "'";
          return false;
        }
        return true;
      },
      &object());
}

Vec2 ScreenToCanvas(const Scene& scene, const Vec2& p) {
  const Input& in = scene.input();
  const Vec2 v = Canvas::VirtualSize(in.screenWidth(), in.screenHeight(), 720.0f);
  const float k = v.x / static_cast<float>(std::max(1, in.screenWidth()));
  // Screen y runs down and canvas y up, hence the flip; one factor, taken from the width, serves
  // both axes.
  return {p.x * k, (static_cast<float>(in.screenHeight()) - p.y) * k};
}

namespace {

struct Hit {
  Graphic* g = nullptr;
};

bool Visible(const Object& o) { return !o.destroyed() && o.activeInHierarchy(); }

// Depth first, last drawn first. `parentRect` is the rectangle the object's parent gives its
// elements (what RectTransform::ParentRect and Graphic::rect find above it), carried down so that
// no element climbs the tree again.
Graphic* HitTree(Object& o, const Vec2& canvasPoint, const Affine2& parentPose, const RectF& parentRect) {
  if (!o.activeSelf() || o.destroyed()) return nullptr;
  const Affine2 pose = parentPose * Canvas::PoseOf(o, nullptr);
  Affine2 inv;
  // A pose that cannot be inverted, such as one scaled to zero, covers no area, so the whole
  // subtree is passed over.
  if (!pose.Invert(inv)) return nullptr;
  const Vec2 local = inv.Apply(canvasPoint);
  // The first of each kind, as Get would find it, in one pass.
  const Canvas* canvas = nullptr;
  const RectTransform* rt = nullptr;
  const ScrollRect* sr = nullptr;
  bool graphics = false;
  for (const auto& c : o.components()) {
    if (!canvas) canvas = As<const Canvas>(c.get());
    if (!rt) rt = As<const RectTransform>(c.get());
    if (!sr) sr = As<const ScrollRect>(c.get());
    graphics = graphics || As<const Graphic>(c.get()) != nullptr;
  }
  // An own canvas starts afresh, a RectTransform is placed in the parent's rectangle, and an
  // object with neither hands that rectangle on unchanged.
  const RectF rect = canvas ? canvas->rect() : rt ? rt->RectWithin(parentRect) : parentRect;
  // Must come before the children are tried: they may reach beyond the view, and the part outside
  // it must not take the pointer.
  if (sr && rt && sr->IsActiveAndEnabled() && !rect.Contains(local)) return nullptr;
  const auto& kids = o.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Graphic* g = HitTree(**it, canvasPoint, pose, rect)) return g;
  if (!graphics) return nullptr;
  const auto& cs = o.components();
  for (auto it = cs.rbegin(); it != cs.rend(); ++it)
    if (auto* g = As<Graphic>(it->get()); g && g->raycastTarget && g->color.a >= 0.0f && rect.Contains(local)) return g;
  return nullptr;
}

std::vector<Canvas*> CanvasesTopFirst(const Scene& scene) {
  std::vector<std::pair<int, Canvas*>> cs;
  int seq = 0;
  for (Canvas* c : Canvas::AllOf(scene))
    if (Visible(c->object())) cs.push_back({seq++, c});
  // Equal orders put the later canvas first: orders 0, 5, 5 come out as third, second, first.
  std::stable_sort(cs.begin(), cs.end(), [](auto& a, auto& b) { return a.second->sortingOrder > b.second->sortingOrder ||
                                                                     (a.second->sortingOrder == b.second->sortingOrder && a.first > b.first); });
  std::vector<Canvas*> out;
  for (auto& [s, c] : cs) out.push_back(c);
  return out;
}

template <typename T>
T* InAncestors(Object* o) {
  // Starts with the object itself, then climbs, so a hit on a picture inside a button finds the
  // button.
  for (; o; o = o->parent())
    if (auto* t = o->Get<T>()) return t;
  return nullptr;
}

}  // namespace

Graphic* RaycastAt(const Scene& scene, const Vec2& screenPoint) {
  for (Canvas* c : CanvasesTopFirst(scene))
    if (Graphic* g = HitTree(c->object(), c->ScreenToVirtual(screenPoint), Affine2{}, c->rect())) return g;
  return nullptr;
}

namespace {

// A screen point on the play plane (z 0), through the main camera or the default view.
Vec3 ScreenToPlay(const Scene& scene, const Vec2& p) {
  if (const Camera* camera = scene.mainCamera()) {
    Vec3 w = camera->ScreenToWorld(p);
    w.z = 0.0f;
    return w;
  }
  const Input& in = scene.input();
  const float w = static_cast<float>(std::max(1, in.screenWidth())), h = static_cast<float>(std::max(1, in.screenHeight()));
  // The height follows the screen's shape: at 1000 by 500 pixels hh is half of hw, and the point
  // (500, 250) lands on the origin.
  const float hw = Camera::DEFAULT_HALF_WIDTH, hh = hw * h / w;
  return {(p.x / w * 2.0f - 1.0f) * hw, (1.0f - p.y / h * 2.0f) * hh, 0.0f};
}

bool UnderCanvas(const Object& o) {
  for (const Object* p = &o; p; p = p->parent())
    if (p->Get<Canvas>()) return true;
  return false;
}

bool VolumeHolds(const TriggerVolume& v, const Vec3& world) {
  // Depth is ignored and no rotation or scale is applied here; points on the border count as
  // inside.
  const Vec3 d = world - (v.object().position() + v.center());
  if (v.shape() == TriggerVolume::Shape::Box) return std::abs(d.x) <= v.halfExtents().x && std::abs(d.y) <= v.halfExtents().y;
  return d.x * d.x + d.y * d.y <= v.radius() * v.radius();
}

}  // namespace

Selectable* WorldSelectableAt(const Scene& scene, const Vec2& screenPoint) {
  bool converted = false;
  Vec3 world(0.0f);
  const std::vector<Selectable*> controls = Selectable::AllOf(scene);
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    Selectable* s = *it;
    const Object& o = s->object();
    if (!Visible(o)) continue;
    const auto* v = o.Get<TriggerVolume>();
    if (!v || !s->interactable || !s->IsActiveAndEnabled() || UnderCanvas(o)) continue;
    if (!converted) world = ScreenToPlay(scene, screenPoint), converted = true;
    if (VolumeHolds(*v, world)) return s;
  }
  return nullptr;
}

bool IsPointerOverAny(const Scene& scene) {
  const Vec2 p = scene.input().pointerPosition();
  return RaycastAt(scene, p) != nullptr || WorldSelectableAt(scene, p) != nullptr;
}

bool ClickNamed(Scene& scene, const std::string& name) {
  // Names may repeat: a match that does not act is passed over for the next. The loop ends with
  // the first click that acts, so changes its listeners make to the object list cannot upset the
  // iteration.
  for (auto& o : scene.objects()) {
    if (!Visible(*o) || o->name() != name) continue;
    if (auto* s = o->Get<Selectable>(); s && s->Click()) return true;
  }
  return false;
}

void EventSystem::Update() {
  const Input& in = scene().input();
  // Drags are measured in the virtual pixels of the dragged view's canvas.
  const auto pointerAt = [&] {
    const Canvas* c = scroll_ ? InAncestors<Canvas>(&scroll_->object()) : nullptr;
    return c ? c->ScreenToVirtual(in.pointerPosition()) : ScreenToCanvas(scene(), in.pointerPosition());
  };
  Vec2 at = pointerAt();
  if (in.pointerPressed()) {
    Graphic* g = RaycastAt(scene(), in.pointerPosition());
    // A graphic hides the world behind it even when it belongs to no control.
    Selectable* s = g ? InAncestors<Selectable>(&g->object()) : WorldSelectableAt(scene(), in.pointerPosition());
    // A disabled control swallows the press; no control further up is tried instead.
    if (s && !s->interactable) s = nullptr;
    pressed_ = s;
    if (s) s->SetPressed(true);
    scroll_ = g ? InAncestors<ScrollRect>(&g->object()) : nullptr;
    // Measured again now that scroll_ is set, so that pressAt_ and the later positions are in the
    // same canvas's units.
    at = pointerAt();
    pressAt_ = last_ = at;
    dragging_ = false;
  }
  if (in.pointerHeld() && !in.pointerPressed()) {
    if (ScrollRect* sr = scroll_.get()) {
      // With the default threshold a travel of 12 is still a click and 13 is a drag.
      if (!dragging_ && glm::length(at - pressAt_) > dragThreshold) {
        dragging_ = true;
        sr->BeginDrag();
        if (Selectable* s = pressed_.get()) s->SetPressed(false);
        pressed_ = nullptr;
        // Back to the press point, so that the first Drag carries the whole travel so far and the
        // content does not lag behind the pointer by the threshold.
        last_ = pressAt_;
      }
      if (dragging_) sr->Drag(at - last_);
    }
    last_ = at;
  }
  if (in.pointerReleased()) {
    if (Selectable* s = pressed_.get()) {
      s->SetPressed(false);
      Graphic* g = RaycastAt(scene(), in.pointerPosition());
      Selectable* over = g ? InAncestors<Selectable>(&g->object()) : WorldSelectableAt(scene(), in.pointerPosition());
      if (over == s) s->Click();
    }
    // dragging_ is set together with BeginDrag, so a mere press inside a view gets no EndDrag.
    if (ScrollRect* sr = scroll_.get(); sr && dragging_) sr->EndDrag();
    pressed_ = nullptr;
    scroll_ = nullptr;
    dragging_ = false;
  }
}

}  // namespace cp::ui
