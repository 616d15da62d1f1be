/*
 * Holds the behaviour of clickable controls and of a scroll area. Clicks are refused unless the
 * control is interactable, active and enabled; accepted ones update state and then call the
 * listeners. Scrolling moves the content's anchored position: Drag shifts it directly, EndDrag
 * turns the last shift into a velocity, and LateUpdate lets that velocity fade. Clamp follows both
 * kinds of movement to keep the content within its limits.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LiveList.h"

namespace cp::ui {

void Selectable::OnAttached() { LiveList<Selectable>::Join(this); }

Selectable::~Selectable() { LiveList<Selectable>::Leave(this); }

std::vector<Selectable*> Selectable::AllOf(const Scene& scene) { return LiveList<Selectable>::Of(scene); }

Pose Selectable::CurrentPose() const {
  Pose p;
  // Disabled wins over pressed, so a disabled control is greyed and does not shrink.
  if (!interactable) p.tint = {0.62f, 0.62f, 0.62f, 0.85f};
  else if (pressed_) {
    p.tint = {0.82f, 0.82f, 0.82f, 1.0f};
    p.scale = Vec2(0.95f);
  }
  return p;
}

bool Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  if (beforeAnyClick) beforeAnyClick(*this);
  // A listener may load a scene or destroy this button: run from a copy.
  auto listeners = onClick;
  for (auto& fn : listeners) fn();
  return true;
}

void Toggle::Start() { Show(); }

void Toggle::Show() {
  if (Object* g = graphic.get()) g->SetActive(isOn_);
  if (Object* g = offGraphic.get()) g->SetActive(!isOn_);
}

void Toggle::SetIsOn(bool on, bool notify) {
  // Compared before the value is overwritten. The graphics are refreshed even without a change,
  // but listeners hear only of real changes.
  const bool changed = on != isOn_;
  isOn_ = on;
  Show();
  if (changed && notify) {
    auto listeners = onValueChanged;
    for (auto& fn : listeners) fn(isOn_);
  }
}

bool Toggle::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  SetIsOn(!isOn_);
  return true;
}

namespace {
// How far the content can move: its size beyond the viewport's.
Vec2 Room(const RectTransform& viewport, const RectTransform& content) {
  const RectF v = viewport.Rect(), c = content.Rect();
  // Content 1000 high in a viewport of 400 leaves 600; smaller content leaves 0.
  return {std::max(0.0f, c.w - v.w), std::max(0.0f, c.h - v.h)};
}
}  // namespace

Vec2 ScrollRect::normalizedPosition() const {
  auto* vp = object().Get<RectTransform>();
  RectTransform* c = content.get();
  if (!vp || !c) return Vec2(0.0f);
  const RectF v = vp->Rect(), r = c->Rect();
  const Vec2 room = Room(*vp, *c);
  Vec2 n{0.0f};
  // 0 means the left edges meet and 1 the right edges. An axis without room stays at 0, which also
  // avoids dividing by zero.
  if (room.x > 0) n.x = std::clamp((v.x - r.x) / room.x, 0.0f, 1.0f);
  if (room.y > 0) n.y = std::clamp((v.y - r.y) / room.y, 0.0f, 1.0f);
  return n;
}

void ScrollRect::SetNormalizedPosition(const Vec2& p) {
  auto* vp = object().Get<RectTransform>();
  RectTransform* c = content.get();
  if (!vp || !c) return;
  const RectF v = vp->Rect(), r = c->Rect();
  const Vec2 room = Room(*vp, *c);
  const Vec2 q = glm::clamp(p, Vec2(0.0f), Vec2(1.0f));
  // Content's left at v.x - q.x*room.x, bottom at v.y - q.y*room.y.
  if (horizontal || room.x > 0) c->anchoredPosition.x += (v.x - q.x * room.x) - r.x;
  // Moves by the gap between the wanted and the current edge, so the anchors need not be known. An
  // enabled axis without room is aligned at the bottom edge.
  if (vertical || room.y > 0) c->anchoredPosition.y += (v.y - q.y * room.y) - r.y;
}

void ScrollRect::BeginDrag() {
  dragging_ = true;
  velocity_ = Vec2(0.0f);
}

void ScrollRect::Drag(const Vec2& delta) {
  RectTransform* c = content.get();
  if (!c) return;
  const Vec2 d{horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f};
  c->anchoredPosition += d;
  lastDelta_ = d;
  Clamp();
}

void ScrollRect::EndDrag() {
  dragging_ = false;
  // Only the latest shift counts: 5 pixels in a 0.02 s frame give 250 per second. The lower bound
  // avoids dividing by a zero frame time.
  velocity_ = lastDelta_ / std::max(1e-4f, scene().deltaTime());
  lastDelta_ = Vec2(0.0f);
}

void ScrollRect::Clamp() {
  auto* vp = object().Get<RectTransform>();
  RectTransform* c = content.get();
  if (!vp || !c) return;
  const RectF v = vp->Rect(), r = c->Rect();
  const Vec2 room = Room(*vp, *c);
  // Content edges stay outside the viewport: left within [v.x - room.x, v.x].
  const float minX = v.x - room.x, maxX = v.x, minY = v.y - room.y, maxY = v.y;
  // With a viewport at x = 0 and 600 of room, the left edge may lie from -600 to 0; at 20 it is
  // moved by -20. Without room both limits coincide and the content is pinned.
  float dx = 0, dy = 0;
  if (r.x < minX) dx = minX - r.x;
  if (r.x > maxX) dx = maxX - r.x;
  if (r.y < minY) dy = minY - r.y;
  if (r.y > maxY) dy = maxY - r.y;
  // Stops the glide on the axis that hit its limit; the other axis keeps moving.
  if (dx != 0) velocity_.x = 0;
  if (dy != 0) velocity_.y = 0;
  c->anchoredPosition += Vec2(dx, dy);
}

void ScrollRect::LateUpdate() {
  if (dragging_ || velocity_ == Vec2(0.0f)) return;
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = scene().deltaTime();
  c->anchoredPosition += velocity_ * dt;
  // Raising the rate to the frame time makes the fade independent of frame rate: a rate of 0.25
  // leaves half the speed after 0.5 s.
  velocity_ *= std::pow(decelerationRate, dt);
  // The fade alone only approaches zero, so slow movement is cut off to let the early return take
  // over.
  if (glm::length(velocity_) < 1.0f) velocity_ = Vec2(0.0f);
  Clamp();
}

}  // namespace cp::ui
