#pragma once
// Finds which trigger volumes touch, once a frame, and delivers the contacts that began and ended
// since the last pass to the behaviours of both objects: exits first, then enters, each in order
// of the volumes' creation. A volume that is switched off or whose object is deactivated ends its
// contacts (both sides are told); a contact with a destroyed object ends silently.
//
// Broadphase: most volumes go into a uniform grid whose cells are as wide as nine in ten of them
// (the widest of those), packed in cell order; each meets the later volumes of its own cell and
// the volumes of four neighbouring cells (the other four find it), which a grid row stored in one
// run makes two runs through memory. A wider volume looks through the cells its box overlaps, and
// a volume whose position or size is broken (NaN, infinite) is tested against every volume. The
// pairs are put in creation order by a counting sort on their earlier volume.
#include <cstdint>
#include <vector>

#include "platform/scene/Ref.h"

namespace cp {

class TriggerVolume;
class Object;

class ContactSystem {
 public:
  // Volumes wider than this never set the grid's cell size.
  static constexpr float MAX_CELL = 1.0f;

  void Register(TriggerVolume& volume);
  void Step();

  // How many pairs touch after the last pass.
  std::size_t contactCount() const { return contacts_.size(); }
  std::size_t volumeCount() const { return volumes_.size(); }

 private:
  struct Slot {
    Ref<TriggerVolume> ref;
    TriggerVolume* volume = nullptr;
    const Object* object = nullptr;
    std::uint32_t id = 0;
  };
  enum class Kind : std::uint8_t { Off, Grid, Wide, Broken };
  // What the pair search reads of a volume, packed (same index as volumes_). `r` is a sphere's
  // world radius; `hx`, `hy`, `hz` the world half extents (the radius for a sphere).
  struct Hot {
    float x, y, z, r;
    float hx, hy, hz;
    std::uint32_t cell;
    Kind kind;
    bool sphere;
  };
  struct Change {
    bool enter;
    Ref<TriggerVolume> a, b;
  };
  static bool Touch(const Hot& a, const Hot& b);
  static void Deliver(Object& self, Object& other, bool enter);
  void Refresh();
  void PlaceInGrid();
  // A grid volume as the pair search reads it.
  struct Packed {
    float x, y, z, r;
    std::uint32_t index, cell;
    bool sphere;
  };
  void FindPairs();
  void Scan(const Packed& a, std::uint32_t from, std::uint32_t to);
  void SortPairs();
  const Slot* FindSlot(std::uint32_t id) const;

  std::uint32_t nextId_ = 1;
  std::vector<Slot> volumes_;  // in creation (id) order
  std::vector<Hot> hot_;
  std::vector<std::uint32_t> live_;     // indices of the live volumes, ascending
  std::vector<std::uint32_t> offGrid_;  // the live ones not in the grid (wide or broken), ascending
  std::vector<float> extents_;          // scratch for the cell size
  // Grid volumes sorted by cell: those of cell c are packed_[cellStart_[c] .. cellStart_[c+1]),
  // in index order.
  std::vector<std::uint32_t> cellStart_;
  std::vector<Packed> packed_;
  int gridW_ = 0, gridH_ = 0;
  float cell_ = 1.0f, minX_ = 0.0f, minY_ = 0.0f;
  std::vector<std::uint64_t> contacts_;  // keys: lower id in the high half; sorted
  // This pass's touching pairs as volume indices (earlier one in the high half), then sorted.
  std::vector<std::uint64_t> pairs_;
  std::vector<std::uint64_t> sortedPairs_;
  std::vector<std::uint32_t> pairStart_;
  std::vector<std::uint64_t> found_;
  std::vector<std::uint64_t> exits_, enters_;
  std::vector<Change> changes_;
};

}  // namespace cp
