/*
 * Implements the weighted random pick, small vector geometry and thin queries on the scene, camera
 * and interface, keeping no state between calls.
 */
#include "util/CUtils.h"

#include <numeric>

#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"

int CUtils::ChooseRandomWithProbs(cp::Random& random, const std::vector<float>& probs) {
  if (probs.empty()) return -1;
  float r = std::accumulate(probs.begin(), probs.end(), 0.0f) * random.Value();
  for (std::size_t j = 0; j < probs.size(); ++j) {
    // Weights {1, 3} with a Value() of 0.5 give r = 2: index 0 is missed, r becomes 1, and index 1
    // is chosen.
    if (r < probs[j]) return static_cast<int>(j);
    r -= probs[j];
  }
  return static_cast<int>(probs.size()) - 1;
}

bool CUtils::EqualVector3(const cp::Vec3& a, const cp::Vec3& b) { return cp::SqrDistance(a, b) <= 1e-7f; }

cp::Vec3 CUtils::GetMiddlePoint(const cp::Vec3& begin, const cp::Vec3& end, float delta) {
  // The segment turned 90° counterclockwise: from (0,0) to (2,0) with delta 1 the result is (1,1).
  // For coinciding points the normal stays zero and delta has no effect.
  cp::Vec3 normal(-(end.y - begin.y), end.x - begin.x, 0.0f);
  const float len = glm::length(normal);
  if (len > 0.0f) normal /= len;
  return (begin + end) * 0.5f + normal * delta;
}

bool CUtils::IsOutOfScreen(const cp::Scene& scene, const cp::Vec3& pos, float padding) {
  const cp::Camera* camera = scene.mainCamera();
  const float w = camera ? camera->layoutHalfWidth() : cp::Camera::DEFAULT_HALF_WIDTH;
  const float h = camera ? camera->layoutHalfHeight() : cp::Camera::DEFAULT_HALF_WIDTH * 16.0f / 9.0f;
  // Measured from the world origin, not from the camera's position.
  return std::abs(pos.x) > w + padding || std::abs(pos.y) > h + padding;
}

std::vector<cp::Object*> CUtils::GetChildren(const cp::Object& parent) { return parent.children(); }

bool CUtils::IsPointerOverUIObject(const cp::Scene& scene) { return cp::ui::IsPointerOverAny(scene); }
