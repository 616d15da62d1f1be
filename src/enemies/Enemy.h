#pragma once
// What every enemy body has in common: its kind's name and its skeletal animation, for the state
// dump, and the helpers its firing routine uses.
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp {
class Object;
class Scene;
class SkeletonAnimation;
}  // namespace cp

class Enemy : public cp::Behaviour {
 public:
  explicit Enemy(const char* kind) : kind_(kind) {}
  const char* kind() const { return kind_; }
  // The body: the skeletal animation on the enemy's object (or below it), found before the first frame.
  virtual cp::SkeletonAnimation* body() const { return skeleton_.get(); }

 protected:
  // Looks up the body (once, before the first frame) and registers the enemies' dump sections.
  void FindBody();
  // Creates a copy of a shot template at the own position + offset with no rotation; none when
  // the template does not exist.
  cp::Object* Fire(const std::string& shot, const cp::Vec3& offset);
  // Sets an animation once (or looping) on a track, and queues one after it, looping.
  void Play(int track, const std::string& animation, bool loop);
  void Queue(int track, const std::string& animation);
  // Side choice: true (left, "shoott") when the body stands left of the cannon, else false
  // (right, "shootp"); the animation is set once on track 1.
  bool ChooseLeft();
  // Plays an effect of the sound list at the gameplay volume.
  static void PlaySound(int effect);

  cp::Ref<cp::SkeletonAnimation> skeleton_;

 private:
  const char* kind_;
};

// The "enemies", "projectiles" and "laserMover" sections of the state dump, registered once per
// level (owned by the level controller's object; for good in a scene without one).
void RegisterEnemyDumps(cp::Scene& scene);
