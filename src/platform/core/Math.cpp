/*
 * Moves a vector towards a target one frame at a time; the spring's speed is carried between calls
 * in the caller's `velocity`, so each smoothed value needs its own.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace cp {

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x. At x = 0 it is 1, so a zero frame time leaves position and velocity as they
  // are.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  float maxChange = maxSpeed * smoothTime;
  float len = glm::length(change);
  if (len > maxChange) change = change / len * maxChange;
  Vec3 goal = current - change;
  Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  Vec3 out = goal + (change + temp) * exp;
  // Never overshoot the target.
  if (glm::dot(target - current, out - target) > 0.0f) {
    out = target;
    velocity = (out - target) / deltaTime;
  }
  return out;
}

}  // namespace cp
