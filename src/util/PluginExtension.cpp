/*
 * Small helpers that change one part of an object's transform or a graphic's colour. The
 * single-axis setters read the whole vector, replace one component and write it back, so the other
 * two keep their values. World and local positions have separate setters, and the MoveLocal
 * methods add to the local one.
 */
#include "util/PluginExtension.h"

#include <cmath>

#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"

using cp::Object;
using cp::Vec3;

void PluginExtension::SetX(Object& o, float x) {
  Vec3 p = o.position();
  p.x = x;
  o.SetPosition(p);
}
void PluginExtension::SetY(Object& o, float y) {
  Vec3 p = o.position();
  p.y = y;
  o.SetPosition(p);
}
void PluginExtension::SetZ(Object& o, float z) {
  Vec3 p = o.position();
  p.z = z;
  o.SetPosition(p);
}
void PluginExtension::SetPosition2D(Object& o, const Vec3& target) {
  o.SetPosition({target.x, target.y, o.position().z});
}
void PluginExtension::SetLocalX(Object& o, float x) {
  Vec3 p = o.localPosition();
  p.x = x;
  o.SetLocalPosition(p);
}
void PluginExtension::SetLocalY(Object& o, float y) {
  Vec3 p = o.localPosition();
  p.y = y;
  o.SetLocalPosition(p);
}
void PluginExtension::SetLocalZ(Object& o, float z) {
  Vec3 p = o.localPosition();
  p.z = z;
  o.SetLocalPosition(p);
}
void PluginExtension::MoveLocalX(Object& o, float dx) { MoveLocalXYZ(o, dx, 0.0f, 0.0f); }
void PluginExtension::MoveLocalY(Object& o, float dy) { MoveLocalXYZ(o, 0.0f, dy, 0.0f); }
void PluginExtension::MoveLocalZ(Object& o, float dz) { MoveLocalXYZ(o, 0.0f, 0.0f, dz); }
void PluginExtension::MoveLocalXYZ(Object& o, float dx, float dy, float dz) {
  o.SetLocalPosition(o.localPosition() + Vec3(dx, dy, dz));
}
void PluginExtension::SetLocalScaleX(Object& o, float x) {
  Vec3 s = o.localScale();
  s.x = x;
  o.SetLocalScale(s);
}
void PluginExtension::SetLocalScaleY(Object& o, float y) {
  Vec3 s = o.localScale();
  s.y = y;
  o.SetLocalScale(s);
}
void PluginExtension::SetLocalScaleZ(Object& o, float z) {
  Vec3 s = o.localScale();
  s.z = z;
  o.SetLocalScale(s);
}
// atan2 measures from the x axis, and the -90 makes the object's upper side face the target: one
// straight above gives 90 + 0 - 90 = 0, one to the right gives -90. `angle` is an extra turn in
// degrees; depth is ignored.
void PluginExtension::LookAt2D(Object& o, const Vec3& target, float angle) {
  const Vec3 d = target - o.position();
  o.SetAngleZ(std::atan2(d.y, d.x) * cp::RAD2DEG + angle - 90.0f);
}
void PluginExtension::LookAt2D(Object& o, const Object& target, float angle) {
  LookAt2D(o, target.position(), angle);
}
// A count of zero or less runs nothing.
void PluginExtension::Times(int count, const std::function<void()>& action) {
  for (int i = 0; i < count; ++i) action();
}
float PluginExtension::Delta(cp::Random& random, float number, float delta) {
  return number + random.Range(-delta, delta);
}
// `percent` is a fraction, not a number out of a hundred: 200 with 0.1 varies by up to 20 either
// way, from 180 to 220.
float PluginExtension::DeltaPercent(cp::Random& random, float number, float percent) {
  return number + random.Range(-number * percent, number * percent);
}

void PluginExtension::SetColorAlpha(cp::ui::Graphic& image, float a) { image.color.a = a; }
