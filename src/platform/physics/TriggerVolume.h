#pragma once
// A trigger volume on an object: a sphere or an axis-aligned box around the object's position,
// scaled with the object. Contacts with other volumes reach the behaviours of both objects.
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace cp {

class TriggerVolume : public Component {
 public:
  enum class Shape { Sphere, Box };

  static TriggerVolume& AddSphere(Object& object, float radius, const Vec3& center = Vec3(0.0f));
  static TriggerVolume& AddBox(Object& object, const Vec3& halfExtents, const Vec3& center = Vec3(0.0f));

  Shape shape() const { return shape_; }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }
  const Vec3& halfExtents() const { return halfExtents_; }
  void SetHalfExtents(const Vec3& h) { halfExtents_ = h; }
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c) { center_ = c; }

  // A switched-off volume touches nothing; its open contacts end at the next contact pass.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Creation order: the order in which contacts are delivered.
  std::uint32_t volumeId() const { return id_; }

 protected:
  void OnAttached() override;

 private:
  friend class ContactSystem;
  Shape shape_ = Shape::Sphere;
  float radius_ = 0.5f;
  Vec3 halfExtents_{0.5f};
  Vec3 center_{0.0f};
  bool enabled_ = true;
  std::uint32_t id_ = 0;
};

}  // namespace cp
