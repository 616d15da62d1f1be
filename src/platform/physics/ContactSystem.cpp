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
// The share of volumes whose width sets the cell size.
constexpr double GRID_SHARE = 0.9;

// An object's world transform, worked out with the same operations, in the same order, as
// Object::position(), rotation() and lossyScale(), so that the centres come out bit for bit the
// same; but a parent shared by many volumes (the balls of a chain) is worked out once.
struct World {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

World Child(const World& parent, const Object& o) {
  return World{parent.position + parent.rotation * (parent.scale * o.localPosition()),
               parent.rotation * o.localRotation(), parent.scale * o.localScale()};
}

World WorldOf(const Object& o) {
  if (!o.parent()) return World{o.localPosition(), o.localRotation(), o.localScale()};
  return Child(WorldOf(*o.parent()), o);
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A parent that is not turned: its rotation leaves every finite vector exactly as it is.
bool IsPlain(const World& w) {
  return w.rotation.x == 0.0f && w.rotation.y == 0.0f && w.rotation.z == 0.0f && std::isfinite(w.rotation.w) &&
         Finite(w.position) && Finite(w.scale);
}

bool ActiveUpFrom(const Object* o) {
  for (; o; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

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
  slot.object = &volume.object();
  slot.id = volume.id_;
  volumes_.push_back(slot);
}

inline bool ContactSystem::Touch(const Hot& a, const Hot& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  if (a.sphere && b.sphere) {
    const float r = a.r + b.r;
    return dx * dx + dy * dy + dz * dz <= r * r;
  }
  if (!a.sphere && !b.sphere)
    return std::abs(dx) <= a.hx + b.hx && std::abs(dy) <= a.hy + b.hy && std::abs(dz) <= a.hz + b.hz;
  const Hot& s = a.sphere ? a : b;
  const Hot& box = a.sphere ? b : a;
  const float nx = std::clamp(s.x, box.x - box.hx, box.x + box.hx);
  const float ny = std::clamp(s.y, box.y - box.hy, box.y + box.hy);
  const float nz = std::clamp(s.z, box.z - box.hz, box.z + box.hz);
  const float ex = nx - s.x, ey = ny - s.y, ez = nz - s.z;
  return ex * ex + ey * ey + ez * ez <= s.r * s.r;
}

void ContactSystem::Deliver(Object& self, Object& other, bool enter) {
  const auto& components = self.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (self.destroyed() || other.destroyed()) return;
    auto* b = As<Behaviour>(components[i].get());
    if (!b || !b->enabled()) continue;
    if (enter) b->OnTriggerEnter(other); else b->OnTriggerExit(other);
  }
}

// Drops destroyed volumes and computes the world centre and size of the rest.
void ContactSystem::Refresh() {
  std::erase_if(volumes_, [](const Slot& s) { return !s.ref; });
  const auto n = static_cast<std::uint32_t>(volumes_.size());
  hot_.resize(n);
  live_.clear();
  extents_.clear();
  const Object* lastParent = nullptr;
  World parentWorld{};
  bool parentActive = false, parentPlain = false;
  for (std::uint32_t i = 0; i < n; ++i) {
    const Slot& s = volumes_[i];
    const TriggerVolume& v = *s.volume;
    const Object& o = *s.object;
    Hot& h = hot_[i];
    h.kind = Kind::Off;
    if (!v.enabled() || !o.activeSelf()) continue;
    Vec3 c, scale;
    if (const Object* parent = o.parent()) {
      if (parent != lastParent) {
        lastParent = parent;
        parentActive = ActiveUpFrom(parent);
        if (parentActive) {
          parentWorld = WorldOf(*parent);
          parentPlain = IsPlain(parentWorld);
        }
      }
      if (!parentActive) continue;
      bool done = false;
      const Vec3& center = v.center();
      if (parentPlain && center.x == 0.0f && center.y == 0.0f && center.z == 0.0f) {
        // What TransformPoint() gives, without its rotations: a parent that is not turned moves a
        // finite offset by exactly the offset, and the centre adds (signed) zeros as long as the
        // object's own rotation and scale are finite.
        const Vec3 offset = parentWorld.scale * o.localPosition();
        const Vec3 worldScale = parentWorld.scale * o.localScale();
        const Quat& q = o.localRotation();
        const float turn = parentWorld.rotation.w * (std::abs(q.w) + std::abs(q.x) + std::abs(q.y) + std::abs(q.z));
        if (Finite(offset) && std::isfinite(worldScale.x + worldScale.y + worldScale.z) && std::isfinite(turn)) {
          c = parentWorld.position + offset;
          scale = glm::abs(worldScale);
          done = true;
        }
      }
      if (!done) {
        const World w = Child(parentWorld, o);
        c = w.position + w.rotation * (w.scale * v.center());
        scale = glm::abs(w.scale);
      }
    } else {
      // Most root volumes sit at their object's centre.
      c = v.center() == Vec3(0.0f) ? o.localPosition()
                                   : o.localPosition() + o.localRotation() * (o.localScale() * v.center());
      scale = glm::abs(o.localScale());
    }
    h.sphere = v.shape() == TriggerVolume::Shape::Sphere;
    if (h.sphere) {
      h.r = v.radius() * std::max({scale.x, scale.y, scale.z});
      h.hx = h.hy = h.hz = h.r;
    } else {
      const Vec3 half = v.halfExtents() * scale;
      h.r = 0.0f;
      h.hx = half.x, h.hy = half.y, h.hz = half.z;
    }
    h.x = c.x, h.y = c.y, h.z = c.z;
    live_.push_back(i);
    // How far the volume reaches from its centre across the grid's plane, doubled.
    const float extent = std::max(std::abs(h.hx), std::abs(h.hy)) * 2.0f;
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(extent)) {
      h.kind = Kind::Broken;
      continue;
    }
    h.kind = Kind::Wide;
    if (extent <= MAX_CELL) extents_.push_back(extent);
  }
  PlaceInGrid();
}

// Sizes the grid's cells, and sorts the volumes that fit one into the cells by counting, packed
// in cell order so that a search runs through memory.
void ContactSystem::PlaceInGrid() {
  float widest = MAX_CELL;
  if (!extents_.empty()) {
    const auto k = static_cast<std::size_t>(static_cast<double>(extents_.size() - 1) * GRID_SHARE);
    std::nth_element(extents_.begin(), extents_.begin() + static_cast<std::ptrdiff_t>(k), extents_.end());
    widest = extents_[k];
  }
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
  bool any = false;
  offGrid_.clear();
  for (const std::uint32_t i : live_) {
    Hot& h = hot_[i];
    if (h.kind == Kind::Wide && std::max(std::abs(h.hx), std::abs(h.hy)) * 2.0f <= widest) h.kind = Kind::Grid;
    if (h.kind != Kind::Grid) {
      offGrid_.push_back(i);
      continue;
    }
    if (!any) {
      minX = maxX = h.x;
      minY = maxY = h.y;
      any = true;
    }
    minX = std::min(minX, h.x), maxX = std::max(maxX, h.x);
    minY = std::min(minY, h.y), maxY = std::max(maxY, h.y);
  }
  // A little wider than the volumes, so that rounding in the cell arithmetic never puts two
  // touching volumes two cells apart.
  const float magnitude = std::max({std::abs(minX), std::abs(maxX), std::abs(minY), std::abs(maxY)});
  float cell = std::max(widest * 1.0001f + magnitude * 1e-6f, 1e-3f);
  // Coarsen the grid when the volumes are spread far apart (a stray shot far off screen).
  while (any && (static_cast<double>(maxX - minX) / cell + 1.0) * (static_cast<double>(maxY - minY) / cell + 1.0) >
                    static_cast<double>(MAX_CELLS))
    cell *= 2.0f;
  cell_ = cell, minX_ = minX, minY_ = minY;
  gridW_ = any ? static_cast<int>((maxX - minX) / cell) + 1 : 0;
  gridH_ = any ? static_cast<int>((maxY - minY) / cell) + 1 : 0;
  const auto cells = static_cast<std::uint32_t>(gridW_ * gridH_);
  cellStart_.assign(cells + 2, 0);
  std::uint32_t placed = 0;
  for (const std::uint32_t i : live_) {
    Hot& h = hot_[i];
    if (h.kind != Kind::Grid) continue;
    const int x = std::min(gridW_ - 1, static_cast<int>((h.x - minX) / cell));
    const int y = std::min(gridH_ - 1, static_cast<int>((h.y - minY) / cell));
    h.cell = static_cast<std::uint32_t>(y * gridW_ + x);
    ++cellStart_[h.cell + 2];
    ++placed;
  }
  // Counting sort by cell: cellStart_[c + 1] runs as the cursor of cell c, and ends as its end.
  for (std::uint32_t c = 1; c <= cells; ++c) cellStart_[c + 1] += cellStart_[c];
  packed_.resize(placed);
  for (const std::uint32_t i : live_) {
    const Hot& h = hot_[i];
    if (h.kind == Kind::Grid) packed_[cellStart_[h.cell + 1]++] = Packed{h.x, h.y, h.z, h.r, i, h.cell, h.sphere};
  }
}

// Tests one volume against the packed grid volumes [from, to), keeping the touching pairs.
[[gnu::always_inline]] inline void ContactSystem::Scan(const Packed& a, std::uint32_t from, std::uint32_t to) {
  const Packed* grid = packed_.data();
  for (std::uint32_t k = from; k < to; ++k) {
    const Packed& b = grid[k];
    if (a.sphere && b.sphere) {
      const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, r = a.r + b.r;
      if (dx * dx + dy * dy + dz * dz > r * r) continue;
    } else if (!Touch(hot_[a.index], hot_[b.index])) {
      continue;
    }
    pairs_.push_back(a.index < b.index ? Key(a.index, b.index) : Key(b.index, a.index));
  }
}

// Every touching pair of live volumes, as volume indices (a pair on one object included: the
// sort drops it).
void ContactSystem::FindPairs() {
  pairs_.clear();
  const auto w = static_cast<std::uint32_t>(gridW_);
  const auto h = static_cast<std::uint32_t>(gridH_);
  const std::uint32_t* start = cellStart_.data();
  const auto placed = static_cast<std::uint32_t>(packed_.size());
  // Grid volumes: the later ones of the own cell and the cell to the right, then up-left, up and
  // up-right (the other four neighbours find this one).
  for (std::uint32_t k = 0; k < placed; ++k) {
    const Packed a = packed_[k];
    const std::uint32_t c = a.cell, x = c % w, y = c / w;
    Scan(a, k + 1, start[(x + 1 < w ? c + 1 : c) + 1]);
    if (y + 1 < h) {
      const std::uint32_t row = (y + 1) * w;
      Scan(a, start[row + (x > 0 ? x - 1 : 0)], start[row + (x + 1 < w ? x + 1 : x) + 1]);
    }
  }
  auto cellOf = [&](float v, float origin, int size) {
    const float f = std::clamp(std::floor((v - origin) / cell_), 0.0f, static_cast<float>(size - 1));
    return static_cast<std::uint32_t>(f);
  };
  for (std::size_t p = 0; p < offGrid_.size(); ++p) {
    const std::uint32_t i = offGrid_[p];
    const Hot& a = hot_[i];
    const Packed self{a.x, a.y, a.z, a.r, i, 0, a.sphere};
    bool everything = a.kind == Kind::Broken;
    std::uint32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!everything && placed > 0) {
      // A grid volume reaches at most half a cell from its centre: look a cell further on every side.
      const float rx = std::abs(a.hx) + cell_, ry = std::abs(a.hy) + cell_;
      x0 = cellOf(a.x - rx, minX_, gridW_), x1 = cellOf(a.x + rx, minX_, gridW_);
      y0 = cellOf(a.y - ry, minY_, gridH_), y1 = cellOf(a.y + ry, minY_, gridH_);
      // A volume over most of the grid (the screen's bounds) goes through the volumes in creation
      // order instead: its pairs then need no sorting.
      everything = 2 * (x1 - x0 + 1) * (y1 - y0 + 1) >= w * h;
    }
    if (everything) {
      for (const std::uint32_t j : live_) {
        const Hot& b = hot_[j];
        if (b.kind == Kind::Grid && Touch(a, b)) pairs_.push_back(i < j ? Key(i, j) : Key(j, i));
      }
    } else if (placed > 0) {
      for (std::uint32_t y = y0; y <= y1; ++y) Scan(self, start[y * w + x0], start[y * w + x1 + 1]);
    }
    for (std::size_t q = p + 1; q < offGrid_.size(); ++q)
      if (Touch(a, hot_[offGrid_[q]])) pairs_.push_back(Key(i, offGrid_[q]));
  }
}

// Orders the pairs by their earlier volume, then by the later one (a counting sort on the first,
// then each volume's few partners), and turns them into id keys, leaving out pairs on one object.
void ContactSystem::SortPairs() {
  const auto n = static_cast<std::uint32_t>(volumes_.size());
  pairStart_.assign(n + 1, 0);
  for (const std::uint64_t p : pairs_) ++pairStart_[(p >> 32) + 1];
  for (std::uint32_t i = 0; i < n; ++i) pairStart_[i + 1] += pairStart_[i];
  sortedPairs_.resize(pairs_.size());
  std::uint64_t* sorted = sortedPairs_.data();
  for (const std::uint64_t p : pairs_) sorted[pairStart_[p >> 32]++] = p;
  // pairStart_[i] is now the end of volume i's pairs.
  found_.clear();
  std::uint32_t begin = 0;
  for (const std::uint32_t i : live_) {
    const std::uint32_t end = pairStart_[i];
    if (i > 0) begin = pairStart_[i - 1];
    if (begin == end) continue;
    if (std::is_sorted(sorted + begin, sorted + end)) {
    } else if (end - begin > 16) {
      std::sort(sorted + begin, sorted + end);
    } else {
      for (std::uint32_t k = begin + 1; k < end; ++k) {
        const std::uint64_t p = sorted[k];
        std::uint32_t m = k;
        for (; m > begin && sorted[m - 1] > p; --m) sorted[m] = sorted[m - 1];
        sorted[m] = p;
      }
    }
    const Slot& a = volumes_[i];
    for (std::uint32_t k = begin; k < end; ++k) {
      const Slot& b = volumes_[static_cast<std::uint32_t>(sorted[k])];
      if (a.object != b.object) found_.push_back(Key(a.id, b.id));
    }
  }
}

const ContactSystem::Slot* ContactSystem::FindSlot(std::uint32_t id) const {
  auto it = std::lower_bound(volumes_.begin(), volumes_.end(), id,
                             [](const Slot& s, std::uint32_t v) { return s.id < v; });
  return it != volumes_.end() && it->id == id ? &*it : nullptr;
}

void ContactSystem::Step() {
  Refresh();
  FindPairs();
  SortPairs();
  // Ended contacts, then new ones, each in key order.
  exits_.clear();
  enters_.clear();
  const std::size_t was = contacts_.size(), now = found_.size();
  std::size_t p = 0, q = 0;
  while (p < was || q < now) {
    if (q == now || (p < was && contacts_[p] < found_[q])) {
      exits_.push_back(contacts_[p++]);
    } else if (p == was || found_[q] < contacts_[p]) {
      enters_.push_back(found_[q++]);
    } else {
      ++p, ++q;
    }
  }
  contacts_.swap(found_);
  if (exits_.empty() && enters_.empty()) return;
  // Refs are taken now: a handler may create volumes (which moves the slots) or destroy objects.
  changes_.clear();
  auto add = [&](std::uint64_t key, bool enter) {
    const Slot* a = FindSlot(static_cast<std::uint32_t>(key >> 32));
    const Slot* b = FindSlot(static_cast<std::uint32_t>(key));
    if (a && b) changes_.push_back(Change{enter, a->ref, b->ref});
  };
  for (const std::uint64_t key : exits_) add(key, false);
  for (const std::uint64_t key : enters_) add(key, true);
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
