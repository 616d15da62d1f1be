#pragma once
// What every boss's life controller shares: the lives it has left and the full bar, its body's
// skeletal animation, its hit effect, and the death step that takes the body away and wins the
// level.
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp {
class Scene;
class SkeletonAnimation;
}  // namespace cp

// The life controller's common part; the dump reads every boss through it.
class BossLife : public cp::Behaviour {
 public:
  // The score a killed boss is worth; it flies to the score display as a bonus.
  static constexpr int KILL_BONUS = 20000;

  explicit BossLife(const char* kind) : kind_(kind) {}
  const char* kind() const { return kind_; }

  // The body (found on the boss's object before the first frame when not given).
  cp::Ref<cp::SkeletonAnimation> skeletonAnimation;
  int lives = 1;
  // `lives` at the start: the full bar.
  int maxlife = 0;
  // The template of the hit effect.
  std::string explosion;

  // The lives its health bar shows.
  virtual float hearth() const = 0;
  // Whether the boss has no lives left and waits for its death step.
  virtual bool dying() const { return lives <= 0; }

 protected:
  void FindBody();
  void SetAnimation(int track, const std::string& name, bool loop);
  void QueueIdle();
  static void PlaySound(int effect);
  // The hit effect at the body's position + offset, removed after `lifetime` seconds.
  void Burst(const cp::Vec3& offset, double lifetime);
  // Removes the body (and with it this controller), then gives the kill bonus and wins the
  // level. Runs once.
  void DeathStep();

 private:
  const char* kind_;
  bool dead_ = false;
};

// The "boss" and "counters" sections of the state dump, registered once per level.
void RegisterBossDumps(cp::Scene& scene);
