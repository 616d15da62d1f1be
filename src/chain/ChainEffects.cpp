/*
 * Creates effects through the installed ChainRegistry and passes sounds to
 * SphereController::events; without the one there is no effect, without the other no sound. At
 * builds on AtPoint and can add a FollowTarget to keep the effect in front of a moving ball.
 */
#include "chain/ChainEffects.h"

#include "chain/ChainRegistry.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

void FollowTarget::LateUpdate() {
  if (cp::Object* t = target.get()) object().SetPosition(t->position() + offset);
}

namespace chainfx {

cp::Object* AtPoint(const std::string& name, const cp::Vec3& position, double lifetime) {
  ChainRegistry* mu = ChainRegistry::instance;
  if (!mu) return nullptr;
  cp::Object* fx = mu->Create(name, position);
  if (!fx || lifetime <= 0.0) return fx;
  // The caller's lifetime replaces the template's own, which would otherwise end it first.
  if (auto* own = fx->Get<cp::Lifetime>()) own->seconds = lifetime;
  else fx->scene().Destroy(*fx, lifetime);
  return fx;
}

cp::Object* At(const std::string& name, const Sphere& ball, double lifetime, bool follow) {
  // Subtracting FORWARD puts the effect of a ball at z 0 at z -1. FollowTarget gets the same
  // offset, so the effect doesn't jump when it starts to follow.
  cp::Object* fx = AtPoint(name, ball.position() - FORWARD, lifetime);
  if (fx && follow) {
    auto& f = fx->Add<FollowTarget>();
    f.target = &ball.object();
    f.offset = -FORWARD;
  }
  return fx;
}

void Play(ChainSound effect) {
  if (SphereController::events) SphereController::events->OnSound(effect);
}

}  // namespace chainfx
