#pragma once
// The waypoint table of a level's paths. The object that carries the paths has one Path component
// per path (its control points) and one Paths component that samples them when it is created.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace cp {
class Scene;
}

// Control points of one path.
class Path : public cp::Component {
 public:
  explicit Path(std::vector<cp::Vec3> points = {}) : nodes(std::move(points)) {}
  std::vector<cp::Vec3> nodes;
};

// One waypoint and the segment that starts at it, packed for the chain step (one load each for the
// point and the direction): the point, the segment's length, its direction and a zero. The last
// waypoint starts no segment: its length and direction are zero.
struct alignas(16) PathStep {
  cp::Vec3 point{0.0f};
  float length = 0.0f;
  cp::Vec3 dir{0.0f};
  float zero = 0.0f;
};

// Segment lengths and directions of a waypoint list, kept beside it so the per-frame steps do not
// measure the same segments again.
struct PathGeometry {
  std::vector<float> segmentLength;     // |w[i+1] − w[i]|
  std::vector<cp::Vec3> segmentDir;     // normalize(w[i+1] − w[i]), zero for a zero-length segment
  std::vector<float> lengthToEnd;       // sum of the segment lengths from w[i] to the last waypoint
  std::vector<cp::Vec3> rollAxis;       // normalize(−d.y, d.x, 0) of segment i, d = w[i+1] − w[i]
  std::vector<PathStep> steps;          // one per waypoint
  void Build(const std::vector<cp::Vec3>& waypoints);
};

class Paths : public cp::Behaviour {
 public:
  static constexpr int MAX_PATHS = 2;
  static Paths* instance;

  std::array<std::vector<cp::Vec3>, MAX_PATHS> waypoints;
  std::array<PathGeometry, MAX_PATHS> geometry;

  // Samples the waypoints of every Path on this object (a third path has no entry to go to).
  void Awake() override;
  void OnDestroy() override;
  // Recomputes the segment tables after waypoints were set by hand.
  void Rebuild();

  // Gives a template root the "Paths" tag, one Path per control-point list and the table.
  static void BuildInto(cp::Object& root, const std::vector<std::vector<cp::Vec3>>& controlPoints);
  // Registers a template that builds just that.
  static void RegisterTemplate(cp::Scene& scene, const std::string& name,
                               std::vector<std::vector<cp::Vec3>> controlPoints);
};
