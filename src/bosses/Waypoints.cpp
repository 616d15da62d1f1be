/*
 * At finds a waypoint by position and returns the address of the member itself, so NameAt and Next
 * tell A, B and C apart by comparing pointers.
 */
#include "bosses/Waypoints.h"

const cp::Vec3* Waypoints::At(const cp::Vec3& p) const {
  if (Same(p, A)) return &A;
  if (Same(p, B)) return &B;
  if (hasC && Same(p, C)) return &C;
  return nullptr;
}

const char* Waypoints::NameAt(const cp::Vec3& p) const {
  const cp::Vec3* at = At(p);
  return !at ? nullptr : at == &A ? "A" : at == &B ? "B" : "C";
}

bool Waypoints::Next(const cp::Vec3& at, cp::Vec3& next, bool useC) const {
  const cp::Vec3* w = At(at);
  // With useC false, standing on C counts as off the route, and next keeps its value.
  if (!w || (w == &C && !useC)) return false;
  next = w == &A ? B : w == &C ? A : (useC && hasC ? C : A);
  return true;
}
