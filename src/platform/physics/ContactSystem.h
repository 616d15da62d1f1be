#pragma once
// Finds which trigger volumes touch, once a frame, and delivers the contacts that began and ended
// since the last pass to the behaviours of both objects: exits first, then enters, each in order
// of the volumes' creation. A volume that is switched off or whose object is deactivated ends its
// contacts (both sides are told); a contact with a destroyed object ends silently.
#include <cstdint>
#include <vector>

#include "platform/scene/Ref.h"

namespace cp {

class TriggerVolume;
class Object;

class ContactSystem {
 public:
  void Register(TriggerVolume& volume);
  void Step();

  // How many pairs touch after the last pass.
  std::size_t contactCount() const { return contacts_.size(); }
  std::size_t volumeCount() const { return volumes_.size(); }

 private:
  struct Slot {
    Ref<TriggerVolume> ref;
    TriggerVolume* volume;
    bool live = false;
    bool sphere = true;
    float radius = 0.0f;
    float minX = 0.0f, maxX = 0.0f;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;  // world centre
    float hx = 0.0f, hy = 0.0f, hz = 0.0f;  // world half extents
  };
  struct Contact {
    std::uint64_t key;  // lower volume id in the high half
    Ref<TriggerVolume> a, b;
    bool operator<(const Contact& o) const { return key < o.key; }
  };
  static bool Touch(const Slot& a, const Slot& b);
  static void Deliver(Object& self, Object& other, bool enter);
  void DeliverPair(const Contact& c, bool enter);

  std::uint32_t nextId_ = 1;
  std::vector<Slot> volumes_;  // kept sorted by minX between passes (insertion sort)
  std::vector<Contact> contacts_;
  std::vector<Contact> scratch_;
  std::vector<Contact> changes_;
};

}  // namespace cp
