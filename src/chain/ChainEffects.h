#pragma once
// Effects the chain creates at balls: a copy of a template in front of a ball, optionally kept
// there while the ball moves, removed after a lifetime; and the gameplay sounds.
#include <string>

#include "chain/ChainEvents.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class Sphere;

// Keeps its object at a target's position plus an offset, every frame, while the target lives.
class FollowTarget : public cp::Behaviour {
 public:
  cp::Ref<cp::Object> target;
  cp::Vec3 offset{0.0f};
  void LateUpdate() override;
};

namespace chainfx {

// In front of a ball: effects sit one unit nearer the camera than the ball.
inline const cp::Vec3 FORWARD(0.0f, 0.0f, 1.0f);

// A copy of the named template at the ball (minus forward); lifetime ≤ 0 keeps the template's own.
cp::Object* At(const std::string& name, const Sphere& ball, double lifetime = 0.0, bool follow = false);
// A copy at a world point.
cp::Object* AtPoint(const std::string& name, const cp::Vec3& position, double lifetime = 0.0);
// Asks the level for a gameplay sound.
void Play(ChainSound effect);

}  // namespace chainfx
