#pragma once
// A level with its cannon on the real engine, headless: the chain fixture's waves on a straight
// path through the middle of the view, the cannon, the play-area volume and the score, and a
// pointer the test moves in world units.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chain/Attacks.h"
#include "chain/Bound.h"
#include "chain/GameState.h"
#include "chain/Paths.h"
#include "chain/SphereController.h"
#include "content/ChainTemplates.h"
#include "level/Cannon.h"
#include "level/MainController.h"
#include "level/MonoUtils.h"
#include "level/ScoreNumber.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "shell/Sound.h"
#include "shooter/BallShooter.h"

namespace shootertest {

using T = Sphere::Type;

inline Attack Listed(const std::string& balls) {
  Attack a;
  a.listBalls = balls;
  return a;
}

// The pointer as a finger would move it, in world units of the default view.
class Pointer : public cp::InputSource {
 public:
  void Down(const cp::Vec3& world) { pending_.push_back({Kind::Down, world}); }
  void Move(const cp::Vec3& world) { pending_.push_back({Kind::Move, world}); }
  void Up() { pending_.push_back({Kind::Up, {}}); }

  static cp::Vec2 ToScreen(const cp::Input& in, const cp::Vec3& w) {
    const float sw = static_cast<float>(in.screenWidth()), sh = static_cast<float>(in.screenHeight());
    const float hw = cp::Camera::DEFAULT_HALF_WIDTH, hh = hw * sh / sw;
    return {(w.x / hw + 1.0f) * 0.5f * sw, (1.0f - w.y / hh) * 0.5f * sh};
  }

  void Sample(cp::Input& input, const cp::Scene&) override {
    for (const Action& a : pending_) {
      if (a.kind == Kind::Down) input.PointerDown(ToScreen(input, a.at));
      else if (a.kind == Kind::Move) input.PointerMove(ToScreen(input, a.at));
      else input.PointerUp();
    }
    pending_.clear();
  }

 private:
  enum class Kind { Down, Move, Up };
  struct Action {
    Kind kind;
    cp::Vec3 at;
  };
  std::vector<Action> pending_;
};

// Animations the cannon plays, with the names of look 1.
inline std::shared_ptr<const cp::SkeletonData> CannonAnimations() {
  auto d = std::make_shared<cp::SkeletonData>();
  for (const char* n : {"idle1", "ban1", "dongbang1", "cantshoot1"}) d->clips.push_back({n, 0.3f});
  return d;
}

class ShooterLevel {
 public:
  static constexpr int LEVEL = 8;
  // Balls enter at x = −12 and, easing down from their entry speed, come to the middle of the
  // view at the level's speed.
  static inline const std::vector<cp::Vec3> PATH = {{-14.0f, 0.0f, 0.0f}, {26.0f, 0.0f, 0.0f}};

  explicit ShooterLevel(std::uint64_t seed = 1) : engine(seed) {
    engine.SetInputSource(&pointer);
    engine.Step();
    content::RegisterChainTemplates(scene());
    Sphere::a = 0;
    Sphere::c = 0;
    SphereController::a = 0;
  }

  cp::Scene& scene() { return engine.scene(); }

  void Build(Attacks attacks, std::vector<std::vector<cp::Vec3>> paths = {PATH}) {
    Paths::RegisterTemplate(scene(), "ShooterPaths", std::move(paths));
    attacks.paths = "ShooterPaths";
    if (!attacks.cannonPosition) attacks.cannonPosition = cp::Vec3(0.0f, -4.0f, 0.0f);
    if (!Sound::instance) {
      cp::Object& sound = scene().CreateObject("Sound");
      sound.DontDestroyOnLoad();
      sound.Add<Sound>();
    }
    scene().RegisterScene(LEVEL, "ShooterLevel", [this, attacks](cp::Scene& s) {
      s.CreateObject("MonoUtils").Add<MonoUtils>();
      cannon = &BallShooter::BuildCannon(s, *attacks.cannonPosition, CannonAnimations());
      s.CreateObject("Bound").Add<Bound>();
      s.CreateObject("ScoreNumber").Add<ScoreNumber>();
      auto& holder = s.CreateObject("SphereControllers");
      main = &s.CreateObject("MainController").Add<MainController>();
      main->sphereControllersObject = &holder;
      main->attacks = attacks;
      main->level = 1;
    });
    scene().LoadSceneNow(LEVEL);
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

  SphereController& controller(int i = 0) { return *main->sphereControllers.at(static_cast<std::size_t>(i)); }
  BallShooter& shooter() { return *BallShooter::instance; }
  int score() { return ScoreNumber::instance ? ScoreNumber::instance->Number() : -1; }
  Sphere& ball(int i) { return *controller().spheres.at(static_cast<std::size_t>(i)); }
  cp::Vec3 at(int i) { return ball(i).position(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step();
  }
  void RunFor(double seconds) { engine.RunUntil(engine.clock().Time() + seconds); }
  template <typename F>
  bool RunUntil(F condition, double maxSeconds) { return engine.RunUntil(condition, maxSeconds); }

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

  std::vector<T> Types(int path = 0) {
    std::vector<T> out;
    for (const Sphere* b : controller(path).spheres) out.push_back(b->type);
    return out;
  }

  cp::Engine engine;
  Pointer pointer;
  MainController* main = nullptr;
  cp::Object* cannon = nullptr;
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
