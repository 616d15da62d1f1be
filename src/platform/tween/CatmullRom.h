#pragma once
// Uniform Catmull–Rom sampling of a list of control points, as the path functions of a tweening
// library do it. The chains' waypoints come from here, so the numbers must stay exactly these.
#include <vector>

#include "platform/core/Math.h"

namespace cp {

// The point at u in [0, 1] of the section between b and c, with neighbours a and d.
Vec3 CatmullRomPoint(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float u);

// The spline through p1 … pm at parameter t in [0, 1] over the whole list (m ≥ 2). The ends are
// padded by mirroring (q0 = p1 + (p1 − p2)); a closed list (p1 == pm) wraps instead.
Vec3 CatmullRomAt(const std::vector<Vec3>& controlPoints, float t);

// The waypoints of a path: one point for one control point; otherwise (m + 2) × 5 points at
// t = j / k for j = 1 … k, so the first lies a little after p1 and the last is pm.
std::vector<Vec3> SampleCatmullRomWaypoints(const std::vector<Vec3>& controlPoints);

// Points at t = j / count for j = 1 … count (p1 itself is not among them).
std::vector<Vec3> SampleCatmullRom(const std::vector<Vec3>& controlPoints, int count);

}  // namespace cp
