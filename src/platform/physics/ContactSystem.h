#pragma once
// Finds which trigger volumes touch, once a frame, and delivers the contacts that began and ended
// since the last pass to the behaviours of both objects: exits first, then enters, each in order
// of the volumes' creation. A volume that is switched off or whose object is deactivated ends its
// contacts (both sides are told); a contact with a destroyed object ends silently.
//
// Broadphase: small volumes (up to MAX_CELL across) go into a uniform grid whose cells are as wide
// as the widest of them, and meet only the volumes of their own cell and four neighbouring cells
// (the other four find them); larger ones are tested against every volume.
#include <cstdint>
#include <vector>

#include "platform/scene/Ref.h"

namespace cp {

class TriggerVolume;
class Object;

class ContactSystem {
 public:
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
    std::uint32_t id = 0;
    bool live = false;
    bool sphere = true;
    bool large = false;
    std::uint32_t cell = 0;
    int cellX = 0, cellY = 0;
    float radius = 0.0f;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;  // world centre
    float hx = 0.0f, hy = 0.0f, hz = 0.0f;  // world half extents
  };
  struct Change {
    bool enter;
    Ref<TriggerVolume> a, b;
  };
  static bool Touch(const Slot& a, const Slot& b);
  static void Deliver(Object& self, Object& other, bool enter);
  void Refresh();
  void FindPairs();
  const Slot* FindSlot(std::uint32_t id) const;

  std::uint32_t nextId_ = 1;
  std::vector<Slot> volumes_;  // in creation (id) order
  // Small volumes sorted by grid cell: those of cell c are cellOrder_[cellStart_[c] .. cellStart_[c+1]).
  std::vector<std::uint32_t> cellStart_;
  std::vector<std::uint32_t> cellCursor_;
  std::vector<std::uint32_t> cellOrder_;
  int gridW_ = 0, gridH_ = 0;
  std::vector<std::uint32_t> large_;
  // The hot part of each small sphere, packed for the pair search (same index as volumes_).
  struct Hot {
    float x, y, z, r;
  };
  std::vector<Hot> hot_;
  std::vector<std::uint64_t> contacts_;  // keys: lower id in the high half; sorted
  std::vector<std::uint64_t> found_;
  std::vector<Change> changes_;
};

}  // namespace cp
