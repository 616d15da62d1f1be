#pragma once
// Enemy shots. Each flies by itself every frame and removes itself: on touching the cannon
// ("Cannon"), on reaching the cannon's height or its destination, or on leaving the play box.
// A shot never tells the cannon anything: the cannon reads the shot's tag (set on its template)
// and slows or blocks itself. Two kinds fly at a ball of a chain instead; the ball reads their tag.
//
// Straight seekers (`Ball`, `Ball1`, `BallSprite`, `BallLaser`, `BallLaser1`) fly in a line to the
// point where the cannon stood at launch. Homing missiles (`BallSkullPhai`, `BallSkullTrai`,
// `BallBossKunai`, `BallBossKunai1`) start off in a random direction and turn ever more sharply
// towards their target. `MoveNgang` glides to a chain ball, `MoveDown` is a bomb that hangs still
// and then falls, `Fireer` keeps a fire level with the cannon, and `PathedProjectileSpawner`
// launches `PathedProjectile`s at a fixed rate.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp {
class Object;
class Random;
}  // namespace cp

// What every enemy shot has in common: its kind's name, for the state dump.
class EnemyShot : public cp::Behaviour {
 public:
  explicit EnemyShot(const char* kind) : kind_(kind) {}
  const char* kind() const { return kind_; }
  // Removes the shot at the end of this frame; it touches nothing more meanwhile.
  void Remove();
  bool removing() const { return removing_; }
  void LateUpdate() final;

 private:
  const char* kind_;
  bool removing_ = false;
};

// Where the cannon's touch receiver stands now; none in a scene without a cannon.
std::optional<cp::Vec3> CannonPosition();

// The speed of `Ball1` and `BallLaser1` on a level without a `HienBoss2Tay`: the pace of their
// plain siblings (`Ball` 3, `BallLaser` 6).
inline constexpr float BALL1_FALLBACK_SPEED = 3.0f;
inline constexpr float BALLLASER1_FALLBACK_SPEED = 6.0f;

// Straight seeker, also the common part of the other four.
class Ball : public EnemyShot {
 public:
  Ball() : Ball("Ball") {}

  // The hit effect's template, created at the launch point on contact with the cannon.
  std::string CryEmo;
  // The cannon's position at launch (z for `Ball1` only) and, for `Ball1`, its latest x and y.
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float u = 0.0f, v = 0.0f;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(cp::Object& other) override;

 protected:
  explicit Ball(const char* kind) : EnemyShot(kind) {}
  // Units per second, read every frame.
  virtual float Speed() const { return 3.0f; }

  bool flyToLaunchZ_ = false;      // flies to (x, y, z) instead of (x, y, 0)
  bool exactHeight_ = false;       // removed only on landing exactly on y, not at or below it
  bool spins_ = true;              // turns one degree per second about its own z
  bool effectAtLatest_ = false;    // the hit effect stands where the cannon is now (u, v)
  double effectLifetime_ = 2.0;
  int logKind_ = 1;                // 0 none, 1 with the shot-speed factor, 2 without
  bool ready_ = false;
};

class Ball1 : public Ball {
 public:
  Ball1();

 protected:
  float Speed() const override;
};

class BallSprite : public Ball {
 public:
  BallSprite();

 protected:
  float Speed() const override { return 2.0f; }
};

class BallLaser : public Ball {
 public:
  BallLaser();

 protected:
  explicit BallLaser(const char* kind);
  float Speed() const override { return 6.0f; }
};

class BallLaser1 : public BallLaser {
 public:
  BallLaser1();

 protected:
  float Speed() const override;
};

// Homing missile aimed at the cannon, also the common part of the other three.
class BallSkullPhai : public EnemyShot {
 public:
  BallSkullPhai() : BallSkullPhai("BallSkullPhai") {}

  cp::Vec3 TargetPosition{0.0f};
  float x = 0.0f, y = 0.0f, z = 0.0f;
  std::string CryEmo;
  float DampingStart = 3.0f;
  float DampingSpeed = 3.0f;
  float Speed = 5.0f;
  // Per-axis bounds of the random launch direction (hundredths).
  cp::Vec3 SpreadMin{30.0f, -100.0f, -20.0f};
  cp::Vec3 SpreadMax{100.0f, -40.0f, 20.0f};
  // Our objects have no physics body; this is the velocity one would carry. Nothing pushes a
  // missile, so it stays flat (no vertical part) and, in practice, still.
  cp::Vec3 velocity{0.0f};

  void Start() override;
  void Update() override;
  void OnTriggerEnter(cp::Object& other) override;

 protected:
  explicit BallSkullPhai(const char* kind) : EnemyShot(kind) {}
  // Picks the target once, before the first frame; false when there is none to steer to.
  virtual bool ChooseTarget();
  // After moving: whether the missile is done.
  virtual bool ShouldRemove() const;
  // The steering and the straight step shared by every missile.
  void Steer();

  cp::Vec3 spreadSign_{1.0f, -1.0f, 1.0f};
  bool hasTarget_ = true;
  bool logOnHit_ = true;
  bool ready_ = false;
};

class BallSkullTrai : public BallSkullPhai {
 public:
  BallSkullTrai();
};

class BallBossKunai : public BallSkullPhai {
 public:
  BallBossKunai();
  void Update() override;

 protected:
  bool ShouldRemove() const override;
};

// Homing missile aimed at a ball of a chain. Leaves the play when it leaves the box x, y within
// ±3, ±4; a ball it touches reads its tag.
class BallBossKunai1 : public BallSkullPhai {
 public:
  BallBossKunai1();
  void OnTriggerEnter(cp::Object& other) override;

 protected:
  bool ChooseTarget() override;
  bool ShouldRemove() const override;
};

// The box a ball seeker must stay in.
bool OutsideBallSeekerBox(const cp::Vec3& p);

// The target of a ball seeker: the chains' balls interleaved ball by ball (first chain's ball 0,
// second chain's ball 0, first chain's ball 1 ...), one roll of 0–9: at 5 or less with six or more
// candidates entry 4 or 5; else with exactly two the first; else with two or more any but the
// last; a single candidate is the target. None without any ball.
std::optional<cp::Vec3> ChooseBallTarget(cp::Random& random);

// Straight ball seeker: glides to a chain ball at 2 units per second and waits there.
class MoveNgang : public EnemyShot {
 public:
  MoveNgang() : EnemyShot("MoveNgang") {}
  cp::Vec3 position{0.0f};

  void Start() override;
  void Update() override;
  void OnTriggerEnter(cp::Object& other) override;

 private:
  bool ready_ = false;
};

// Delayed falling bomb: still for 2.2 s after it starts, then falls along its own down axis at
// 10 units per second. Each frame queues one fall step for 2.2 s later; steps die with the bomb.
class MoveDown : public EnemyShot {
 public:
  static constexpr double HOLD = 2.2;
  static constexpr float FALL_SPEED = 10.0f;
  MoveDown() : EnemyShot("MoveDown") {}
  float x = 0.0f, y = 0.0f, z = 0.0f;

  void Start() override;
  void Update() override;
  void OnDisable() override { queued_ = 0; }
  void OnTriggerEnter(cp::Object& other) override;

 private:
  long long queued_ = 0;  // frames whose step is scheduled
};

// Keeps a fire object at the cannon's height.
class Fireer : public cp::Behaviour {
 public:
  cp::Ref<cp::Object> fire;
  void Update() override;
};

// Moves to its destination at its speed and removes itself there (within 0.01 units).
class PathedProjectile : public EnemyShot {
 public:
  PathedProjectile() : EnemyShot("PathedProjectile") {}
  cp::Ref<cp::Object> destination;
  float speed = 0.0f;
  void Initalize(cp::Object& target, float unitsPerSecond) {
    destination = &target;
    speed = unitsPerSecond;
  }
  void Update() override;
};

// Creates a copy of `Projectile` every `fireRate` seconds at its own place, sent to `destination`.
class PathedProjectileSpawner : public cp::Behaviour {
 public:
  cp::Ref<cp::Object> destination;
  std::string Projectile;
  float speed = 1.0f;
  // Above 0: a rate of 0 would launch a shot every frame (level files refuse it).
  float fireRate = 1.0f;
  float nextShotInSeconds = 0.0f;

  void Start() override { nextShotInSeconds = fireRate; }
  void Update() override;
};
