#include "platform/physics/ContactSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace cp {

namespace {

std::uint64_t Key(std::uint32_t lo, std::uint32_t hi) { return (std::uint64_t{lo} << 32) | hi; }

// More cells than this and the grid would cost more than it saves: coarsen it.
constexpr long MAX_CELLS = 1 << 14;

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
  slot.id = volume.id_;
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

// Drops destroyed volumes, computes the world bounds of the rest and sorts the small ones into
// grid cells.
void ContactSystem::Refresh() {
  std::erase_if(volumes_, [](const Slot& s) { return !s.ref; });
  large_.clear();
  hot_.resize(volumes_.size());
  float cell = 0.0f;
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
  bool anySmall = false;
  for (std::uint32_t i = 0; i < volumes_.size(); ++i) {
    Slot& s = volumes_[i];
    const TriggerVolume& v = *s.volume;
    const Object& o = v.object();
    s.live = v.enabled() && o.activeInHierarchy();
    if (!s.live) continue;
    // Most volumes sit on root objects at their centre: skip the hierarchy walk for them.
    const bool root = o.parent() == nullptr;
    const Vec3 scale = glm::abs(root ? o.localScale() : o.lossyScale());
    const Vec3 c = root && v.center() == Vec3(0.0f) ? o.localPosition() : o.TransformPoint(v.center());
    s.sphere = v.shape() == TriggerVolume::Shape::Sphere;
    if (s.sphere) {
      s.radius = v.radius() * std::max({scale.x, scale.y, scale.z});
      s.hx = s.hy = s.hz = s.radius;
    } else {
      const Vec3 half = v.halfExtents() * scale;
      s.hx = half.x, s.hy = half.y, s.hz = half.z;
    }
    s.cx = c.x, s.cy = c.y, s.cz = c.z;
    hot_[i] = Hot{c.x, c.y, c.z, s.sphere ? s.radius : -1.0f};
    const float extent = std::max(s.hx, s.hy) * 2.0f;
    // A volume with a broken position (NaN, infinite) stays out of the grid and meets nothing.
    s.large = !(extent <= MAX_CELL) || !std::isfinite(c.x) || !std::isfinite(c.y);
    if (s.large) {
      large_.push_back(i);
      continue;
    }
    cell = std::max(cell, extent);
    if (!anySmall) {
      minX = maxX = c.x;
      minY = maxY = c.y;
      anySmall = true;
    }
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  cell = std::max(cell, 1e-3f);
  // Coarsen the grid when the volumes are spread far apart (a stray shot far off screen).
  while (anySmall && (static_cast<double>(maxX - minX) / cell + 1.0) * (static_cast<double>(maxY - minY) / cell + 1.0) >
                        static_cast<double>(MAX_CELLS))
    cell *= 2.0f;
  gridW_ = anySmall ? static_cast<int>((maxX - minX) / cell) + 1 : 0;
  gridH_ = anySmall ? static_cast<int>((maxY - minY) / cell) + 1 : 0;
  const auto cells = static_cast<std::uint32_t>(gridW_ * gridH_);
  cellStart_.assign(cells + 1, 0);
  for (std::uint32_t i = 0; i < volumes_.size(); ++i) {
    Slot& s = volumes_[i];
    if (!s.live || s.large) continue;
    s.cellX = std::min(gridW_ - 1, static_cast<int>((s.cx - minX) / cell));
    s.cellY = std::min(gridH_ - 1, static_cast<int>((s.cy - minY) / cell));
    s.cell = static_cast<std::uint32_t>(s.cellY * gridW_ + s.cellX);
    ++cellStart_[s.cell + 1];
  }
  // Counting sort of the small volumes by cell.
  for (std::uint32_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  cellOrder_.resize(cells ? cellStart_[cells] : 0);
  cellCursor_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (std::uint32_t i = 0; i < volumes_.size(); ++i) {
    const Slot& s = volumes_[i];
    if (s.live && !s.large) cellOrder_[cellCursor_[s.cell]++] = i;
  }
}

// Every touching pair, as sorted keys (lower id in the high half).
void ContactSystem::FindPairs() {
  found_.clear();
  const auto n = static_cast<std::uint32_t>(volumes_.size());
  auto add = [&](std::uint32_t i, std::uint32_t j) {
    const Slot& a = volumes_[i];
    const Slot& b = volumes_[j];
    if (&a.volume->object() == &b.volume->object()) return;
    found_.push_back(a.id < b.id ? Key(a.id, b.id) : Key(b.id, a.id));
  };
  // Own cell (later volumes only), then right, up-left, up, up-right: each neighbouring pair of
  // cells is searched from one side.
  static constexpr int STENCIL[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (std::uint32_t i = 0; i < n; ++i) {
    const Slot& a = volumes_[i];
    if (!a.live) continue;
    if (a.large) {
      for (std::uint32_t j = 0; j < n; ++j)
        if (j != i && volumes_[j].live && (!volumes_[j].large || j > i) && Touch(a, volumes_[j])) add(i, j);
      continue;
    }
    const Hot ha = hot_[i];
    auto visit = [&](std::uint32_t c, bool sameCell) {
      for (std::uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
        const std::uint32_t j = cellOrder_[k];
        if (sameCell && j <= i) continue;
        const Hot hb = hot_[j];
        if (ha.r >= 0.0f && hb.r >= 0.0f) {
          const float dx = ha.x - hb.x, dy = ha.y - hb.y, dz = ha.z - hb.z, r = ha.r + hb.r;
          if (dx * dx + dy * dy + dz * dz > r * r) continue;
        } else if (!Touch(a, volumes_[j])) {
          continue;
        }
        add(i, j);
      }
    };
    visit(a.cell, true);
    for (const auto& d : STENCIL) {
      const int x = a.cellX + d[0], y = a.cellY + d[1];
      if (x >= 0 && x < gridW_ && y < gridH_) visit(static_cast<std::uint32_t>(y * gridW_ + x), false);
    }
  }
  std::sort(found_.begin(), found_.end());
}

const ContactSystem::Slot* ContactSystem::FindSlot(std::uint32_t id) const {
  auto it = std::lower_bound(volumes_.begin(), volumes_.end(), id,
                             [](const Slot& s, std::uint32_t v) { return s.id < v; });
  return it != volumes_.end() && it->id == id ? &*it : nullptr;
}

void ContactSystem::Step() {
  Refresh();
  FindPairs();
  // Ended contacts, then new ones, each in key order. Refs are taken now: a handler may create
  // volumes (which moves the slots) or destroy objects.
  changes_.clear();
  auto add = [&](std::uint64_t key, bool enter) {
    const Slot* a = FindSlot(static_cast<std::uint32_t>(key >> 32));
    const Slot* b = FindSlot(static_cast<std::uint32_t>(key));
    if (a && b) changes_.push_back(Change{enter, a->ref, b->ref});
  };
  std::size_t p = 0, q = 0;
  while (p < contacts_.size() || q < found_.size()) {
    if (q == found_.size() || (p < contacts_.size() && contacts_[p] < found_[q])) {
      add(contacts_[p++], false);
    } else if (p == contacts_.size() || found_[q] < contacts_[p]) {
      ++q;
    } else {
      ++p, ++q;
    }
  }
  const std::size_t exits = changes_.size();
  for (p = 0, q = 0; q < found_.size(); ++q) {
    while (p < contacts_.size() && contacts_[p] < found_[q]) ++p;
    if (p == contacts_.size() || contacts_[p] != found_[q]) add(found_[q], true);
  }
  (void)exits;
  contacts_.swap(found_);

  for (std::size_t i = 0; i < changes_.size(); ++i) {
    TriggerVolume* a = changes_[i].a.get();
    TriggerVolume* b = changes_[i].b.get();
    if (!a || !b) continue;  // one side is gone: the contact ends silently
    Object& oa = a->object();
    Object& ob = b->object();
    Deliver(oa, ob, changes_[i].enter);
    if (!oa.destroyed() && !ob.destroyed()) Deliver(ob, oa, changes_[i].enter);
  }
}

}  // namespace cp
