/*
 * Maps between screen pixels, virtual pixels and world units, and draws a tree of interface
 * objects through those mappings. ScreenVirtualSize is the base of the other conversions, so
 * drawing and pointer positions agree on scale. When drawing, each object's pose, tint and clip
 * are combined with those of its parents on the way down; PoseChain builds the same matrix by
 * walking up from one object.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LiveList.h"

namespace cp::ui {

bool Affine2::Invert(Affine2& out) const {
  const float det = a * d - b * c;
  // A transform flattened by a zero scale has no inverse; out is left untouched.
  if (std::fabs(det) < 1e-12f) return false;
  const float id = 1.0f / det;
  out.a = d * id;
  out.b = -b * id;
  out.c = -c * id;
  out.d = a * id;
  // Uses the inverse terms just computed: scale 2 with shift 10 inverts to scale 0.5 with shift
  // -5. Pass a separate object as out, since a is overwritten before d is derived from it.
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

Vec2 Canvas::VirtualSize(int w, int h, float referenceWidth) {
  if (w <= 0 || h <= 0) return {referenceWidth, referenceWidth * 16.0f / 9.0f};
  return {referenceWidth, referenceWidth * static_cast<float>(h) / static_cast<float>(w)};
}

Vec2 Canvas::ScreenVirtualSize(int w, int h) const {
  if (const Camera* cam = worldCamera.get(); cam && w > 0 && h > 0)
    return {2.0f * cam->HalfWidth(w, h) * pixelsPerUnit, 2.0f * cam->HalfHeight(w, h) * pixelsPerUnit};
  return VirtualSize(w, h, referenceWidth);
}

RectF Canvas::RectFor(int w, int h) const {
  const Vec2 v = ScreenVirtualSize(w, h);
  if (!size_) return {0, 0, v.x, v.y};
  return {(v.x - size_->x) * 0.5f, (v.y - size_->y) * 0.5f, size_->x, size_->y};
}

RectF Canvas::rect() const {
  const Input& in = scene().input();
  return RectFor(in.screenWidth(), in.screenHeight());
}

Vec2 Canvas::ScreenToVirtual(const Vec2& p) const {
  const Input& in = scene().input();
  const Vec2 v = ScreenVirtualSize(in.screenWidth(), in.screenHeight());
  // One factor serves both axes. On a 1080 × 1920 screen with 720 virtual pixels across, k is 2/3
  // and the point (540, 480) becomes (360, 960).
  const float k = v.x / static_cast<float>(std::max(1, in.screenWidth()));
  return {p.x * k, (static_cast<float>(in.screenHeight()) - p.y) * k};
}

Vec3 Canvas::VirtualToWorld(const Vec2& point) const {
  const Input& in = scene().input();
  const Vec2 v = ScreenVirtualSize(in.screenWidth(), in.screenHeight());
  const Camera* cam = worldCamera.get();
  const Vec3 c = cam ? cam->object().position() : Vec3(0.0f);
  const float k = 1.0f / pixelsPerUnit;
  // The middle of the screen falls on the camera's position; at 100 pixels per unit, a point 50 to
  // the right is half a unit away.
  return {c.x + (point.x - v.x * 0.5f) * k, c.y + (point.y - v.y * 0.5f) * k, 0.0f};
}

void Canvas::OnAttached() {
  LiveList<Canvas>::Join(this);
  EventSystem::Ensure(scene());
}

Canvas::~Canvas() { LiveList<Canvas>::Leave(this); }

std::vector<Canvas*> Canvas::AllOf(const Scene& scene) { return LiveList<Canvas>::Of(scene); }

Affine2 Canvas::PoseOf(const Object& o, Color* tint) {
  Pose pose;
  // Every pose source on the object contributes, chained in component order.
  for (auto& c : o.components())
    if (auto* src = As<const PoseSource>(c.get())) pose = pose.Then(src->CurrentPose());
  const Vec3 ls = o.localScale();
  const float angle = pose.angle + o.localAngleZ();
  const Vec2 scale = pose.scale * Vec2(ls.x, ls.y);
  if (tint) *tint = *tint * pose.tint;
  // The tint must be applied before this shortcut, or a pose that only recolours would be lost.
  if (scale == Vec2(1.0f) && angle == 0.0f && pose.offset == Vec2(0.0f)) return {};
  Vec2 pivot{0.0f};
  // The pivot is the point that stays put. With pivot x = 100, scale 2 and no offset, tx = 100 -
  // 200 = -100, so 100 still maps to 100.
  if (auto* rt = o.Get<RectTransform>()) {
    const RectF r = rt->Rect();
    pivot = {r.x + rt->pivot.x * r.w, r.y + rt->pivot.y * r.h};
  }
  const float rad = angle * DEG2RAD, cs = std::cos(rad), sn = std::sin(rad);
  Affine2 m;
  m.a = cs * scale.x;
  m.b = sn * scale.x;
  m.c = -sn * scale.y;
  m.d = cs * scale.y;
  // about the pivot, then moved by the offset
  m.tx = pivot.x + pose.offset.x - (m.a * pivot.x + m.c * pivot.y);
  m.ty = pivot.y + pose.offset.y - (m.b * pivot.x + m.d * pivot.y);
  return m;
}

Affine2 Canvas::PoseChain(const Object& o, Color* tint) {
  Affine2 m;
  for (const Object* p = &o; p; p = p->parent()) {
    if (p->Get<Canvas>()) break;
    // The parent goes on the left, so the child's own pose acts first.
    m = PoseOf(*p, tint) * m;
  }
  return m;
}

namespace {

std::optional<IntRect> Intersect(const std::optional<IntRect>& a, const IntRect& b) {
  if (!a) return b;
  const int x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  const int x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
  // Rectangles that do not overlap give zero size, which clips everything, and not a negative
  // width.
  return IntRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The context is a copy, so changes made for one child do not reach its siblings. An inactive or
// nearly transparent object hides its whole subtree.
void EmitTree(const Object& o, DrawList& list, UIDrawContext ctx) {
  if (!o.activeSelf()) return;
  Color tint = ctx.tint;
  ctx.pose = ctx.pose * Canvas::PoseOf(o, &tint);
  ctx.tint = tint;
  ctx.alpha = tint.a;
  if (ctx.alpha <= 0.001f) return;
  for (auto& c : o.components())
    if (auto* g = As<const Graphic>(c.get())) g->EmitGraphic(list, ctx);
  // Taken after the object's own graphics are drawn: a scroll area clips its children but not
  // itself, and the saved clip is put back for whatever follows.
  const auto savedClip = list.clip();
  if (const auto* mask = o.Get<ScrollRect>(); mask && o.Get<RectTransform>()) {
    const RectF r = o.Get<RectTransform>()->Rect();
    // Virtual y points up and screen y down, hence top left and bottom right. Taking minimum and
    // absolute difference keeps the box valid when a negative scale swaps the corners.
    const Vec2 a = ctx.ToScreen({r.x, r.y + r.h}), b = ctx.ToScreen({r.x + r.w, r.y});
    const IntRect box{static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y))),
                      static_cast<int>(std::ceil(std::fabs(b.x - a.x))), static_cast<int>(std::ceil(std::fabs(b.y - a.y)))};
    list.SetClip(Intersect(savedClip, box));
  }
  for (const Object* child : o.children())
    if (!child->destroyed()) EmitTree(*child, list, ctx);
  list.SetClip(savedClip);
}

}  // namespace

void Canvas::EmitOverlay(DrawList& list, int width, int height) const {
  UIDrawContext ctx;
  ctx.width = width;
  ctx.height = height;
  const Vec2 v = ScreenVirtualSize(width, height);
  ctx.scale = static_cast<float>(width) / v.x;
  const Object& root = object();
  // The canvas object's own pose is not applied, which matches PoseChain stopping before the
  // canvas.
  for (auto& c : root.components())
    if (auto* g = As<const Graphic>(c.get())) g->EmitGraphic(list, ctx);
  for (const Object* child : root.children())
    if (!child->destroyed()) EmitTree(*child, list, ctx);
}

}  // namespace cp::ui
