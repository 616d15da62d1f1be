/*
 * Samples each path's control points into waypoints and derives per-segment tables from them, so
 * moving balls look lengths and directions up. Awake publishes the table through the static
 * instance; waypoints changed afterwards need Rebuild, or the geometry goes stale.
 */
#include "chain/Paths.h"

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/tween/CatmullRom.h"

Paths* Paths::instance = nullptr;

void PathGeometry::Build(const std::vector<cp::Vec3>& w) {
  const std::size_t n = w.size();
  // The guard keeps an empty list from wrapping the unsigned n - 1.
  const std::size_t segments = n > 0 ? n - 1 : 0;
  segmentLength.assign(segments, 0.0f);
  segmentDir.assign(segments, cp::Vec3(0.0f));
  rollAxis.assign(segments, cp::Vec3(0.0f));
  lengthToEnd.assign(n, 0.0f);
  for (std::size_t i = 0; i < segments; ++i) {
    const cp::Vec3 d = w[i + 1] - w[i];
    const float len = glm::length(d);
    segmentLength[i] = len;
    segmentDir[i] = len > 1e-5f ? d / len : cp::Vec3(0.0f);
    const cp::Vec3 axis(-d.y, d.x, 0.0f);
    const float axisLength = glm::length(axis);
    rollAxis[i] = axisLength > 1e-5f ? axis / axisLength : cp::Vec3(0.0f);
  }
  float sum = 0.0f;
  // Sums from the end backwards: segments of 2 and 3 give 5, 3, 0.
  for (std::size_t i = segments; i-- > 0;) {
    sum += segmentLength[i];
    lengthToEnd[i] = sum;
  }
  steps.assign(n, PathStep{});
  for (std::size_t i = 0; i < n; ++i) {
    steps[i].point = w[i];
    if (i < segments) {
      steps[i].length = segmentLength[i];
      steps[i].dir = segmentDir[i];
    }
  }
}

void Paths::Awake() {
  instance = this;
  const auto paths = object().GetAll<Path>();
  for (std::size_t i = 0; i < paths.size() && i < MAX_PATHS; ++i)
    waypoints[i] = cp::SampleCatmullRomWaypoints(paths[i]->nodes);
  Rebuild();
}

void Paths::OnDestroy() {
  // A newer table that has already taken over stays published.
  if (instance == this) instance = nullptr;
}

void Paths::Rebuild() {
  for (std::size_t i = 0; i < MAX_PATHS; ++i) geometry[i].Build(waypoints[i]);
}

void Paths::RegisterTemplate(cp::Scene& scene, const std::string& name,
                             std::vector<std::vector<cp::Vec3>> controlPoints) {
  scene.RegisterTemplate(name, [points = std::move(controlPoints)](cp::Object& root) { BuildInto(root, points); });
}

void Paths::BuildInto(cp::Object& root, const std::vector<std::vector<cp::Vec3>>& controlPoints) {
  root.SetTag("Paths");
  for (const auto& nodes : controlPoints) root.Add<Path>(nodes);
  // Added after every Path, because Awake collects the Path components already on the object.
  root.Add<Paths>();
}
