#pragma once
// Small operations on an object's position, scale and rotation, and a few number helpers.
#include <functional>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace cp {
class Object;
namespace ui {
class Graphic;
}
}  // namespace cp

class PluginExtension {
 public:
  static void SetX(cp::Object& o, float x);
  static void SetY(cp::Object& o, float y);
  static void SetZ(cp::Object& o, float z);
  // Takes x and y from `target`, keeps z.
  static void SetPosition2D(cp::Object& o, const cp::Vec3& target);
  static void SetLocalX(cp::Object& o, float x);
  static void SetLocalY(cp::Object& o, float y);
  static void SetLocalZ(cp::Object& o, float z);
  static void MoveLocalX(cp::Object& o, float dx);
  static void MoveLocalY(cp::Object& o, float dy);
  static void MoveLocalZ(cp::Object& o, float dz);
  static void MoveLocalXYZ(cp::Object& o, float dx, float dy, float dz);
  static void SetLocalScaleX(cp::Object& o, float x);
  static void SetLocalScaleY(cp::Object& o, float y);
  static void SetLocalScaleZ(cp::Object& o, float z);
  // Replaces the alpha of an interface image's (or text's) colour.
  static void SetColorAlpha(cp::ui::Graphic& image, float a);
  // Turns about z to atan2(dy, dx) + angle − 90 degrees, (dx, dy) = target − position: the
  // object's up axis then points at the target.
  static void LookAt2D(cp::Object& o, const cp::Vec3& target, float angle = 0.0f);
  static void LookAt2D(cp::Object& o, const cp::Object& target, float angle = 0.0f);
  static void Times(int count, const std::function<void()>& action);
  // number + uniform in [−delta, delta].
  static float Delta(cp::Random& random, float number, float delta);
  // number + uniform in [−number × percent, number × percent].
  static float DeltaPercent(cp::Random& random, float number, float percent);
};
