#pragma once
// Enemies that stand at a spot, play their body's animations and fire enemy shots at the cannon on
// a timed routine that starts before their first frame and runs for as long as they exist. Waits
// are game seconds. Shots are named by their templates; offsets are from the enemy's own position.
//
// Fixed shooters: `Ban`, `Ban1`, `BanSkull`, `SpriteBan`. Middle shooters, which stand among the
// obstacles: `BanOGIua`, `BanOGIua1`, `ConBossBanOGiua`. Top shooters with a laser, which hold the
// laser mover still (or slow it) while the laser charges: `BanOTren2`, `BanOTren3`. The turning
// gun `QuaySung`, which fires when a chain ball touches its trigger `VaChamBong`.
#include <string>

#include "enemies/Enemy.h"
#include "platform/routine/Routine.h"

// Fixed shooter: "shoot", then a shot every `distance` seconds; the shot removes itself.
class Ban : public Enemy {
 public:
  Ban() : Enemy("Ban") {}
  std::string ballBoss;
  cp::Ref<cp::Object> canvasPrefab;  // shown when the enemy starts
  float distance = 3.0f;
  void Start() override;

 private:
  cp::Routine Run();
};

// Fixed shooter that turns to the cannon's side; its shots go 5 s after they are fired.
class Ban1 : public Enemy {
 public:
  Ban1() : Enemy("Ban1") {}
  std::string ballBoss;
  float distance = 3.0f;
  void Start() override;

 private:
  cp::Routine Run();
};

// Fixed shooter with a left and a right skull.
class BanSkull : public Enemy {
 public:
  BanSkull() : Enemy("BanSkull") {}
  std::string ballBossTrai, ballBossPhai;
  float distance = 3.0f;
  void Start() override;

 private:
  cp::Routine Run();
};

// A painted shooter: first shot 4 s after it starts, then one every 11 s (4, 15, 26 ...).
class SpriteBan : public Enemy {
 public:
  SpriteBan() : Enemy("SpriteBan") {}
  std::string ballBoss;
  void Start() override;

 private:
  cp::Routine Run();
};

// Middle shooter: waits, "shoot", fires, waits again. It takes its pause between shots from the
// appearing obstacles (`ConChanHienRa`) when it starts.
class BanOGIua : public Enemy {
 public:
  BanOGIua() : BanOGIua("BanOGIua") {}
  cp::Ref<cp::Object> vatcan;  // the enemy's own object
  std::string ballBoss;
  float distance = 3.0f;
  void Start() override;

 protected:
  explicit BanOGIua(const char* kind) : Enemy(kind) {}
  // The wait before each shot.
  virtual double FirstWait();
  // Where the pause comes from: the obstacles' value, or its own when they are missing.
  virtual float SharedDistance() const;
  cp::Vec3 offset_{0.0f};

 private:
  cp::Routine Run();
};

// Middle shooter among the sideways obstacles: its pause is theirs (`HienThiConChanKivoDiNgang`),
// and its wait before a shot is drawn anew each time from [0, `distance`].
class BanOGIua1 : public BanOGIua {
 public:
  BanOGIua1();

 protected:
  double FirstWait() override;
  float SharedDistance() const override;
};

// Middle shooter of a boss, with its own pause.
class ConBossBanOGiua : public BanOGIua {
 public:
  ConBossBanOGiua();

 protected:
  float SharedDistance() const override { return distance; }
};

// Top shooter: pairs of skulls, and after `maxcount` pairs a laser, during whose charge the laser
// mover holds still (`BanOTren2`) or slows to 4 units per second (`BanOTren3`).
class BanOTren2 : public Enemy {
 public:
  BanOTren2() : BanOTren2("BanOTren2") {}
  std::string ballBossTrai, ballBossPhai, ballLaser, BanBallLaser;
  float distance = 3.0f;
  int maxcount = 2;
  int count = 0;
  float temp = 0.0f;
  void Start() override;

 protected:
  explicit BanOTren2(const char* kind) : Enemy(kind) {}
  cp::Vec3 leftOffset_{-1.5f, 2.0f, -2.0f};
  cp::Vec3 rightOffset_{1.5f, 2.0f, -2.0f};
  cp::Vec3 muzzleOffset_{0.0f, 1.0f, -2.0f};
  cp::Vec3 laserOffset_{0.0f, 1.1f, -2.0f};
  bool laserSound_ = true;
  float chargeSpeed_ = 0.0f;

 private:
  cp::Routine Run();
};

class BanOTren3 : public BanOTren2 {
 public:
  BanOTren3();
};

// The turning gun: points at `touchPoint` and fires a bullet there whenever its trigger is touched.
class QuaySung : public Enemy {
 public:
  QuaySung() : Enemy("QuaySung") {}
  cp::Vec3 currentDirection{0.0f, 1.0f, 0.0f};
  std::string bullet;
  cp::Ref<cp::Object> duoisung;    // the muzzle
  cp::Ref<cp::Object> touchPoint;  // where the bullet flies
  float speed = 6.0f;
  void Start() override;

  // One shot: turn, "shoot", bullet to `touchPoint`, "idle". Runs under whoever starts it.
  static cp::Routine Shoot(cp::Ref<QuaySung> gun);
};

// The turning gun's trigger: a moving chain ball (not a pusher, hidden or black ball) that touches
// it starts one shot of the gun on `sung`; shots run side by side.
class VaChamBong : public cp::Behaviour {
 public:
  cp::Ref<cp::Object> sung;
  void OnTriggerEnter(cp::Object& other) override;
};
