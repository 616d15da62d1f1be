#pragma once
// Vector and rotation types shared by the engine and the game.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cp {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;

// A rotation of `degrees` about the z axis (the only rotation a 2D game in the x-y plane needs).
inline Quat RotationZ(float degrees) { return glm::angleAxis(degrees * DEG2RAD, Vec3(0, 0, 1)); }

// The angle about z of a rotation, in degrees within (-180, 180].
inline float AngleZ(const Quat& q) {
  Vec3 x = q * Vec3(1, 0, 0);
  return std::atan2(x.y, x.x) * RAD2DEG;
}

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual engine order).
inline Quat FromEuler(const Vec3& degrees) {
  return glm::angleAxis(degrees.y * DEG2RAD, Vec3(0, 1, 0)) *
         glm::angleAxis(degrees.x * DEG2RAD, Vec3(1, 0, 0)) *
         glm::angleAxis(degrees.z * DEG2RAD, Vec3(0, 0, 1));
}

inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
inline float SqrDistance(const Vec3& a, const Vec3& b) {
  Vec3 d = a - b;
  return glm::dot(d, d);
}

// Angle in degrees between two vectors (0 when either is zero).
inline float Angle(const Vec3& a, const Vec3& b) {
  float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (den < 1e-15f) return 0.0f;
  float c = glm::clamp(glm::dot(a, b) / den, -1.0f, 1.0f);
  return std::acos(c) * RAD2DEG;
}

inline Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
  Vec3 d = to - from;
  float len = glm::length(d);
  if (len <= maxStep || len == 0.0f) return to;
  return from + d / len * maxStep;
}

// The critically damped spring the engine offers for smoothing (stable for any frame time).
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed = 1e30f);

}  // namespace cp
