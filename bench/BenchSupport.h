#pragma once
// Shared by the chain benchmarks. Include it from exactly one source of a benchmark program: it
// replaces the global allocation operators of that program so that a benchmark can count heap
// allocations per frame.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Math.h"

namespace bench {
inline std::atomic<long long> allocations{0};
// Heap allocations of the whole process so far.
inline long long AllocationCount() { return allocations.load(std::memory_order_relaxed); }

// An Archimedean spiral sampled every `spacing` units of arc, turns 0.6 apart.
inline std::vector<cp::Vec3> Spiral(int waypoints, float spacing) {
  std::vector<cp::Vec3> w;
  const float b = 0.6f / (2.0f * 3.14159265f);
  float theta = 1.0f;
  for (int i = 0; i < waypoints; ++i) {
    const float r = b * theta;
    w.emplace_back(r * std::cos(theta), r * std::sin(theta), 0.0f);
    theta += spacing / std::sqrt(r * r + b * b);
  }
  return w;
}
}  // namespace bench

// --- counting allocator: every allocation of the process goes through here ---
// (malloc and free stand behind new and delete alike, which the compiler cannot see through)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete[](p); }
