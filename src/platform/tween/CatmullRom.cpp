/*
 * Evaluates a spline through a list of points, either at one parameter or as an evenly stepped
 * series. Lists of two or more points gain an extra neighbour at each end, so that the first and
 * last sections also have the four points the cubic needs; empty and single-point lists are
 * answered before that. The parameter is spread evenly over sections, not over distance.
 */
#include "platform/tween/CatmullRom.h"

#include <algorithm>
#include <cmath>

namespace cp {

Vec3 CatmullRomPoint(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float u) {
  const float u2 = u * u, u3 = u2 * u;
  return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * u3 + (2.0f * a - 5.0f * b + 4.0f * c - d) * u2 +
                 (-a + c) * u + 2.0f * b);
}

namespace {

// q0 … q(m+1) around the control points.
std::vector<Vec3> Padded(const std::vector<Vec3>& p) {
  const std::size_t m = p.size();
  std::vector<Vec3> q(m + 2);
  std::copy(p.begin(), p.end(), q.begin() + 1);
  // A closed list borrows neighbours from across the seam: A B C A gets C in front and B behind,
  // so the curve passes through A without a kink. This branch and the next both read a second
  // point, so callers must pass at least two.
  if (p.front() == p.back()) {
    q[0] = q[m - 1];
    q[m + 1] = q[2];
  } else {
    q[0] = p[0] + (p[0] - p[1]);
    q[m + 1] = p[m - 1] + (p[m - 1] - p[m - 2]);
  }
  return q;
}

Vec3 At(const std::vector<Vec3>& q, std::size_t m, float t) {
  const int s = static_cast<int>(m) - 1;
  // At t = 1 the floor gives s, one past the last section; the cap keeps r at s - 1 and lets u
  // reach 1, which lands on the last point. With m = 4 and t = 0.5, r = 1 and u = 0.5.
  const int r = std::min(static_cast<int>(std::floor(t * static_cast<float>(s))), s - 1);
  const float u = t * static_cast<float>(s) - static_cast<float>(r);
  return CatmullRomPoint(q[r], q[r + 1], q[r + 2], q[r + 3], u);
}

}  // namespace

Vec3 CatmullRomAt(const std::vector<Vec3>& controlPoints, float t) {
  if (controlPoints.empty()) return Vec3(0.0f);
  if (controlPoints.size() == 1) return controlPoints[0];
  return At(Padded(controlPoints), controlPoints.size(), t);
}

std::vector<Vec3> SampleCatmullRom(const std::vector<Vec3>& controlPoints, int count) {
  if (controlPoints.empty()) return {};
  if (controlPoints.size() == 1) return {controlPoints[0]};
  const auto q = Padded(controlPoints);
  std::vector<Vec3> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int j = 1; j <= count; ++j)
    out.push_back(At(q, controlPoints.size(), static_cast<float>(j) / static_cast<float>(count)));
  return out;
}

std::vector<Vec3> SampleCatmullRomWaypoints(const std::vector<Vec3>& controlPoints) {
  const int k = (static_cast<int>(controlPoints.size()) + 2) * 5;
  return SampleCatmullRom(controlPoints, k);
}

}  // namespace cp
