#pragma once
// dynamic_cast from a component to T, remembered per concrete component type. Lookups such as
// Get<T> run every frame over every component of many objects, and a dynamic_cast that fails walks
// the whole class hierarchy comparing type names; the answer for one concrete type never changes
// (the offset of its T part, or none), so it is worked out once per type and thread.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/scene/Component.h"

namespace cp {

namespace detail {

// An open-addressed table from concrete type to the offset of its T part. A full table (more
// concrete types than slots) falls back to dynamic_cast for the types it could not take.
struct CastCache {
  static constexpr std::size_t SLOTS = 128;
  static constexpr std::ptrdiff_t NONE = PTRDIFF_MIN;
  struct Slot {
    const std::type_info* type;
    std::ptrdiff_t offset;
  };
  Slot slots[SLOTS];
};

}  // namespace detail

// The component as a T, or null; the same answer as dynamic_cast<T*>.
template <typename T>
T* As(Component* c) {
  using Target = std::remove_const_t<T>;
  if constexpr (std::is_base_of_v<Target, Component>) {
    return c;
  } else {
    if (c == nullptr) return nullptr;
    // Zero-initialised, so no guard and no per-thread constructor.
    thread_local detail::CastCache cache;
    const std::type_info* type = &typeid(*c);
    std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) & (detail::CastCache::SLOTS - 1);
    for (std::size_t probe = 0; probe < detail::CastCache::SLOTS; ++probe) {
      detail::CastCache::Slot& slot = cache.slots[i];
      if (slot.type == type) {
        if (slot.offset == detail::CastCache::NONE) return nullptr;
        return reinterpret_cast<Target*>(reinterpret_cast<char*>(c) + slot.offset);
      }
      if (slot.type == nullptr) {
        Target* t = dynamic_cast<Target*>(c);
        slot.offset = t != nullptr ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : detail::CastCache::NONE;
        slot.type = type;
        return t;
      }
      i = (i + 1) & (detail::CastCache::SLOTS - 1);
    }
    return dynamic_cast<Target*>(c);
  }
}

template <typename T>
const T* As(const Component* c) {
  return As<std::remove_const_t<T>>(const_cast<Component*>(c));
}

}  // namespace cp
