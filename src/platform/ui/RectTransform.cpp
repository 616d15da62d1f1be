/*
 * Resolves anchors, pivot, position and size delta into rectangles. Rect asks ParentRect, which
 * asks the nearest ancestor's Rect, and so on up to a canvas. No result is stored, so a changed
 * field or parent shows at the next call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace cp::ui {

RectTransform& RectTransform::Stretch(float margin) {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  anchoredPosition = Vec2(0.0f);
  // With a centred pivot the margin is equal on both sides: 10 in a parent 400 wide gives a width
  // of 380 starting at 10.
  sizeDelta = Vec2(-2.0f * margin);
  return *this;
}

RectF RectTransform::ParentRect() const {
  for (Object* p = object().parent(); p; p = p->parent()) {
    if (auto* rt = p->Get<RectTransform>()) return rt->Rect();
    if (auto* c = p->Get<Canvas>()) return c->rect();
  }
  // Reached only when no ancestor has a rectangle; without an own canvas the screen's virtual size
  // stands in.
  if (auto* c = object().Get<Canvas>()) return c->rect();
  const Vec2 v = Canvas::VirtualSize(scene().input().screenWidth(), scene().input().screenHeight(), 720.0f);
  return {0, 0, v.x, v.y};
}

Vec2 RectTransform::size() const {
  const RectF p = ParentRect();
  return {(anchorMax.x - anchorMin.x) * p.w + sizeDelta.x, (anchorMax.y - anchorMin.y) * p.h + sizeDelta.y};
}

void RectTransform::SetSize(const Vec2& s) {
  const RectF p = ParentRect();
  // The inverse of size(): asking for 300 between anchors 0 and 1 of a 400 wide parent stores
  // -100. With such anchors the size still follows later changes of the parent.
  sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * p.w, s.y - (anchorMax.y - anchorMin.y) * p.h};
}

// Where the pivot sits when anchoredPosition is zero, from the parent rectangle's centre.
static Vec2 AnchorReference(const RectTransform& rt, const RectF& p) {
  const float ax0 = p.x + rt.anchorMin.x * p.w, ax1 = p.x + rt.anchorMax.x * p.w;
  const float ay0 = p.y + rt.anchorMin.y * p.h, ay1 = p.y + rt.anchorMax.y * p.h;
  const Vec2 c = p.center();
  return {ax0 + (ax1 - ax0) * rt.pivot.x - c.x, ay0 + (ay1 - ay0) * rt.pivot.y - c.y};
}

void RectTransform::SetLocalPosition(const Vec2& p) { anchoredPosition = p - AnchorReference(*this, ParentRect()); }

Vec2 RectTransform::localPosition() const { return anchoredPosition + AnchorReference(*this, ParentRect()); }

RectF RectTransform::Rect() const {
  // On a canvas's own object the anchors have no say.
  if (auto* c = object().Get<Canvas>()) return c->rect();
  return RectWithin(ParentRect());
}

RectF RectTransform::RectWithin(const RectF& p) const {
  const float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
  const float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
  const float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
  const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  // The pivot point stays put and the size extends around it: anchors at 0.5 of a 400 wide parent,
  // position 30 and width 100 with a centred pivot give px 230 and a left edge at 180.
  return {px - pivot.x * w, py - pivot.y * h, w, h};
}

}  // namespace cp::ui
