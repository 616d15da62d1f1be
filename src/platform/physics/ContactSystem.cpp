#include "platform/physics/ContactSystem.h"

#include <algorithm>

#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace cp {

namespace {

bool Live(const TriggerVolume& v) { return v.enabled() && v.object().activeInHierarchy(); }

}  // namespace

TriggerVolume& TriggerVolume::AddSphere(Object& object, float radius, const Vec3& center) {
  auto& v = object.Add<TriggerVolume>();
  v.shape_ = Shape::Sphere;
  v.radius_ = radius;
  v.center_ = center;
  return v;
}

TriggerVolume& TriggerVolume::AddBox(Object& object, const Vec3& halfExtents, const Vec3& center) {
  auto& v = object.Add<TriggerVolume>();
  v.shape_ = Shape::Box;
  v.halfExtents_ = halfExtents;
  v.center_ = center;
  return v;
}

void TriggerVolume::OnAttached() { scene().contacts().Register(*this); }

void ContactSystem::Register(TriggerVolume& volume) {
  volume.id_ = nextId_++;
  Slot slot;
  slot.ref = Ref<TriggerVolume>(volume);
  slot.volume = &volume;
  volumes_.push_back(slot);
}

bool ContactSystem::Touch(const Slot& a, const Slot& b) {
  const float dx = a.cx - b.cx, dy = a.cy - b.cy, dz = a.cz - b.cz;
  if (a.sphere && b.sphere) {
    const float r = a.radius + b.radius;
    return dx * dx + dy * dy + dz * dz <= r * r;
  }
  if (!a.sphere && !b.sphere)
    return std::abs(dx) <= a.hx + b.hx && std::abs(dy) <= a.hy + b.hy && std::abs(dz) <= a.hz + b.hz;
  const Slot& s = a.sphere ? a : b;
  const Slot& box = a.sphere ? b : a;
  const float nx = std::clamp(s.cx, box.cx - box.hx, box.cx + box.hx);
  const float ny = std::clamp(s.cy, box.cy - box.hy, box.cy + box.hy);
  const float nz = std::clamp(s.cz, box.cz - box.hz, box.cz + box.hz);
  const float ex = nx - s.cx, ey = ny - s.cy, ez = nz - s.cz;
  return ex * ex + ey * ey + ez * ez <= s.radius * s.radius;
}

void ContactSystem::Deliver(Object& self, Object& other, bool enter) {
  const auto& components = self.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (self.destroyed() || other.destroyed()) return;
    auto* b = dynamic_cast<Behaviour*>(components[i].get());
    if (!b || !b->enabled()) continue;
    if (enter) b->OnTriggerEnter(other); else b->OnTriggerExit(other);
  }
}

void ContactSystem::DeliverPair(const Contact& c, bool enter) {
  TriggerVolume* a = c.a.get();
  TriggerVolume* b = c.b.get();
  if (!a || !b) return;  // one side is destroyed: the contact ends silently
  Object& oa = a->object();
  Object& ob = b->object();
  Deliver(oa, ob, enter);
  if (!oa.destroyed() && !ob.destroyed()) Deliver(ob, oa, enter);
}

void ContactSystem::Step() {
  // Drop destroyed volumes and refresh the sweep bounds of the rest.
  std::erase_if(volumes_, [](const Slot& s) { return !s.ref; });
  for (auto& s : volumes_) {
    const TriggerVolume& v = *s.volume;
    s.live = Live(v);
    if (!s.live) {
      s.minX = s.maxX = 0.0f;
      continue;
    }
    const Object& o = v.object();
    const Vec3 scale = glm::abs(o.lossyScale());
    const Vec3 c = o.parent() ? o.TransformPoint(v.center()) : o.localPosition() + o.localRotation() * (scale * v.center());
    s.sphere = v.shape() == TriggerVolume::Shape::Sphere;
    Vec3 half;
    if (s.sphere) {
      s.radius = v.radius() * std::max({scale.x, scale.y, scale.z});
      half = Vec3(s.radius);
    } else {
      half = v.halfExtents() * scale;
    }
    s.cx = c.x, s.cy = c.y, s.cz = c.z;
    s.hx = half.x, s.hy = half.y, s.hz = half.z;
    s.minX = c.x - half.x;
    s.maxX = c.x + half.x;
  }
  // Positions change little between frames, so an insertion sort is nearly linear.
  for (std::size_t i = 1; i < volumes_.size(); ++i) {
    Slot s = volumes_[i];
    std::size_t j = i;
    while (j > 0 && volumes_[j - 1].minX > s.minX) {
      volumes_[j] = volumes_[j - 1];
      --j;
    }
    volumes_[j] = s;
  }

  scratch_.clear();
  const std::size_t n = volumes_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Slot& sa = volumes_[i];
    if (!sa.live) continue;
    TriggerVolume& a = *sa.volume;
    for (std::size_t j = i + 1; j < n && volumes_[j].minX <= sa.maxX; ++j) {
      const Slot& sb = volumes_[j];
      if (!sb.live || !Touch(sa, sb)) continue;
      TriggerVolume& b = *sb.volume;
      if (&a.object() == &b.object()) continue;
      const std::uint32_t lo = std::min(a.id_, b.id_), hi = std::max(a.id_, b.id_);
      const bool aFirst = a.id_ < b.id_;
      scratch_.push_back(Contact{(std::uint64_t{lo} << 32) | hi, aFirst ? volumes_[i].ref : volumes_[j].ref,
                                 aFirst ? volumes_[j].ref : volumes_[i].ref});
    }
  }
  std::sort(scratch_.begin(), scratch_.end());

  // Ended contacts, then new ones, each in key order.
  changes_.clear();
  std::set_difference(contacts_.begin(), contacts_.end(), scratch_.begin(), scratch_.end(),
                      std::back_inserter(changes_));
  const std::size_t exits = changes_.size();
  std::set_difference(scratch_.begin(), scratch_.end(), contacts_.begin(), contacts_.end(),
                      std::back_inserter(changes_));
  contacts_.swap(scratch_);
  for (std::size_t i = 0; i < changes_.size(); ++i) DeliverPair(changes_[i], i >= exits);
}

}  // namespace cp
