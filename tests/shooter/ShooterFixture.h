#pragma once
// A level with its cannon on the real engine, headless: the chain fixture's waves on a straight
// path through the middle of the view, the cannon, the play-area volume and the score, and a
// pointer the test moves in world units. Built on the shared level fixture (support/LevelFixture.h).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Object.h"
#include "support/LevelFixture.h"

namespace shootertest {

using T = Sphere::Type;
using testsupport::CannonAnimations;
using testsupport::Pointer;

inline Attack Listed(const std::string& balls) { return testsupport::Listed(balls); }

class ShooterLevel : public testsupport::LevelFixture {
 public:
  static constexpr int LEVEL = 8;
  // Balls enter at x = −12 and, easing down from their entry speed, come to the middle of the
  // view at the level's speed.
  static inline const std::vector<cp::Vec3> PATH = {{-14.0f, 0.0f, 0.0f}, {26.0f, 0.0f, 0.0f}};

  explicit ShooterLevel(std::uint64_t seed = 1) : LevelFixture(seed) { PrepareOwnLevel(); }

  void Build(Attacks attacks, std::vector<std::vector<cp::Vec3>> paths = {PATH}) {
    LevelFixture::Build(std::move(attacks), std::move(paths), OwnLevel{LEVEL, "ShooterLevel", "ShooterPaths", true});
  }

  // One listed wave at the level's speed of 0.5; `still`: the chain is held still once its head is
  // right of the middle of the view.
  void BuildWave(const std::string& balls, bool still = false, BallShooter::Type type = BallShooter::Type::Rotate) {
    Attacks a;
    a.speed = 0.5f;
    a.colorball = 6;
    a.shooterType = type;
    a.attacks = {Listed(balls)};
    Build(a);
    const std::size_t count = SphereController::SplitTokens(balls).size() + 1;
    const bool ready = RunUntil([&] {
      if (!main || main->sphereControllers.empty() || !BallShooter::instance) return false;
      SphereController& c = controller();
      if (!c.completeSpawning || c.spheres.size() != count || !BallShooter::instance->canShoot) return false;
      for (const Sphere* b : c.spheres)
        if (b->tweeningTo) return false;
      return c.spheres.front()->position().x > (still ? 1.0f : -1.5f);
    }, 30.0);
    ASSERT_TRUE(ready) << "the wave did not come in";
    if (still) controller().Stop(*controller().spheres.back());
  }

  Sphere& ball(int i) { return *controller().spheres.at(static_cast<std::size_t>(i)); }
  cp::Vec3 at(int i) { return ball(i).position(); }

  // Waits for both places to be full and no animation to run.
  bool WaitReady(double maxSeconds = 3.0) {
    return RunUntil([&] {
      BallShooter& s = shooter();
      return s.slots[0].sphere && s.slots[1].sphere && !s.isReplacing && !s.isExchanging && s.canShoot &&
             GameState::IsNormal();
    }, maxSeconds);
  }

  // Fires a ball of type `t` from `from` towards `towards`; returns the ball once it has left.
  Sphere* Fire(std::optional<T> t, const cp::Vec3& from, const cp::Vec3& towards) {
    if (!WaitReady()) return nullptr;
    shooter().cannonRoot().SetPosition(from);
    if (t) shooter().Hold(*t, std::nullopt);
    Sphere* loaded = shooter().slots[0].sphere.get();
    pointer.Down(towards);
    Step();
    pointer.Up();
    Step();
    return shooter().flyingBall.get() == loaded ? loaded : nullptr;
  }
  // Fires straight up from below a point.
  Sphere* FireUpAt(std::optional<T> t, const cp::Vec3& target, float below = 2.0f) {
    return Fire(t, target - cp::Vec3(0.0f, below, 0.0f), target);
  }

  // Waits until no ball flies or joins and no section rolls back.
  bool Settle(double maxSeconds = 5.0) {
    return RunUntil([&] { return GameState::IsNormal(); }, maxSeconds);
  }

  // The level controller and the cannon once built (a reload builds new ones).
  MainController*& main = main_;
  cp::Object*& cannon = cannon_;
};

inline int FlyingCount(cp::Scene& s) {
  int n = 0;
  for (const Sphere* b : s.FindAll<Sphere>()) n += b->status == Sphere::Status::Flying ? 1 : 0;
  return n;
}

// A small object carrying a tag, with a trigger volume, at a point.
inline cp::Object& Tagged(cp::Scene& s, const std::string& tag, const cp::Vec3& at, float radius = 0.2f) {
  cp::Object& o = s.CreateObject(tag);
  o.SetTag(tag);
  o.SetPosition(at);
  cp::TriggerVolume::AddSphere(o, radius);
  return o;
}

}  // namespace shootertest
