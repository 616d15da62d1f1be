/*
 * Groups shared constants as static members, so no Const object is needed to read them.
 */
#pragma once
// Constant tables of the chain.
#include <array>

#include "chain/Sphere.h"
#include "platform/core/Math.h"

class Const {
 public:
  static constexpr float PAUSE_TIME = 5.0f;
  static constexpr float BACKWARD_TIME = 1.3f;
  static constexpr float BACKWARD_TIME_ADS = 5.0f;
  // Ball-list tokens and the types they name, at the same positions.
  static constexpr std::array<const char*, 11> ballTypeStrings = {"1", "2", "3", "4", "5", "6",
                                                                  "h", "b", "g", "a", "s"};
  // The two arrays are joined by index alone: "h" and Hidden both sit at index 6, "a" and BombTime
  // at index 9. Insert or reorder in both together, or the later tokens name the wrong types.
  static constexpr std::array<Sphere::Type, 11> ballTypes = {
      Sphere::Type::Sphere1, Sphere::Type::Sphere2, Sphere::Type::Sphere3, Sphere::Type::Sphere4,
      Sphere::Type::Sphere5, Sphere::Type::Sphere6, Sphere::Type::Hidden,  Sphere::Type::Black,
      Sphere::Type::Ghost,   Sphere::Type::BombTime, Sphere::Type::Stone};
  static constexpr std::array<int, 5> boosterIDs = {1, 2, 3, 4, 5};
  // Up, down, right, left.
  static inline const std::array<cp::Vec3, 4> direction = {cp::Vec3(0, 1, 0), cp::Vec3(0, -1, 0),
                                                           cp::Vec3(1, 0, 0), cp::Vec3(-1, 0, 0)};
};
