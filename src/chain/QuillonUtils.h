/*
 * Sorts ball types into normal and special; a type such as Pusher is neither, and so is a null
 * pointer.
 */
#pragma once
// Ball predicates shared by the gameplay code; they read only the ball's type.
#include "chain/Sphere.h"

namespace Quillon::Utils {

inline bool IsNormalBall(Sphere::Type t) {
  // A range test: Sphere1 to Sphere6 must stay consecutive in the enum, since any type placed
  // between them would count as normal.
  return static_cast<int>(t) >= static_cast<int>(Sphere::Type::Sphere1) &&
         static_cast<int>(t) <= static_cast<int>(Sphere::Type::Sphere6);
}
inline bool IsNormalBall(const Sphere& ball) { return IsNormalBall(ball.type); }
inline bool IsNormalBall(const Sphere* ball) { return ball && IsNormalBall(ball->type); }

inline bool IsSpecialBall(Sphere::Type t) {
  return t == Sphere::Type::MultiColor || t == Sphere::Type::Bomb || t == Sphere::Type::Color ||
         t == Sphere::Type::Hidden;
}
inline bool IsSpecialBall(const Sphere& ball) { return IsSpecialBall(ball.type); }
inline bool IsSpecialBall(const Sphere* ball) { return ball && IsSpecialBall(ball->type); }

}  // namespace Quillon::Utils
