#pragma once
// Random picks, small geometry tests and object helpers shared by the gameplay code. (The service
// helpers — action timers, store links, counters, the picture cache — join this class later.)
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace cp {
class Object;
class Scene;
}

class CUtils {
 public:
  // One element chosen uniformly (the array must not be empty).
  template <typename T>
  static const T& GetRandom(cp::Random& random, const std::vector<T>& array) {
    return array[static_cast<std::size_t>(random.Range(0, static_cast<int>(array.size())))];
  }

  // Weighted pick: r = sum × uniform [0, 1]; the first index whose weight exceeds what is left of
  // r, subtracting each missed weight; the last index when none does.
  static int ChooseRandomWithProbs(cp::Random& random, const std::vector<float>& probs);

  // Equal when the squared distance is at most 1e-7.
  static bool EqualVector3(const cp::Vec3& a, const cp::Vec3& b);

  // The midpoint of begin and end, moved by delta along the segment's unit normal in the x-y plane.
  static cp::Vec3 GetMiddlePoint(const cp::Vec3& begin, const cp::Vec3& end, float delta);

  // Outside the visible world area (the camera's half extents) by more than `padding`.
  static bool IsOutOfScreen(const cp::Scene& scene, const cp::Vec3& pos, float padding = 0.0f);

  // Whether the pointer is over any interface element that takes the pointer (a raycast of the
  // interface at the pointer's position hits something): the board ignores such touches.
  static bool IsPointerOverUIObject(const cp::Scene& scene);

  // The direct children of an object, in order.
  static std::vector<cp::Object*> GetChildren(const cp::Object& parent);
};
