#pragma once
// The two or three points a moving boss travels between and the order it visits them in:
// A → B → C → A, or A ↔ B when there is no C. Points are world positions.
#include "platform/core/Math.h"

class Waypoints {
 public:
  cp::Vec3 A{0.0f}, B{0.0f}, C{0.0f};
  bool hasC = false;

  // The engine's vector equality: closer than 0.00001.
  static bool Same(const cp::Vec3& a, const cp::Vec3& b) { return cp::SqrDistance(a, b) < 1e-10f; }

  // The waypoint `p` stands on, checked in the order A, B, C; null for none.
  const cp::Vec3* At(const cp::Vec3& p) const;
  // Its name, "A", "B" or "C"; null for none.
  const char* NameAt(const cp::Vec3& p) const;
  // The cycle: the waypoint after the one `at` stands on goes into `next`. Off every waypoint,
  // nothing changes and the answer is false. `useC` false keeps to A ↔ B even when C is set.
  bool Next(const cp::Vec3& at, cp::Vec3& next, bool useC = true) const;
};
