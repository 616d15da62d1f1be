#pragma once
// The direct-hit bosses: each fired ball that touches the body takes a life (`BossManagerDacBiet`
// only feels thunder balls). With no lives left the boss plays its death and, 2 s later, is
// removed and wins the level.
#include "bosses/BossLife.h"

class Sphere;

// What both direct-hit bosses share: the hit reaction and the death 2 s after the last life.
class DirectHitBoss : public BossLife {
 public:
  using BossLife::BossLife;
  bool dying() const override { return dying_; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(cp::Object& other) override;

 protected:
  // Whether the touching ball takes a life.
  virtual bool Counts(const Sphere& ball) const = 0;
  // Takes a life off what its health bar shows.
  virtual void LowerBar() = 0;
  // The death animation and its sound, once, when the lives run out.
  virtual void BeginDying() = 0;

 private:
  bool dying_ = false;
};

// Hurt by every fired ball.
class BossManager : public DirectHitBoss {
 public:
  static inline BossManager* instance = nullptr;
  BossManager() : DirectHitBoss("BossManager") {}
  float hearth() const override;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  bool Counts(const Sphere&) const override { return true; }
  void LowerBar() override;
  void BeginDying() override;
};

// Hurt by thunder balls only; it dies without a sound.
class BossManagerDacBiet : public DirectHitBoss {
 public:
  static inline BossManagerDacBiet* instance = nullptr;
  BossManagerDacBiet() : DirectHitBoss("BossManagerDacBiet") {}
  float hearth() const override;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  bool Counts(const Sphere& ball) const override;
  void LowerBar() override;
  void BeginDying() override;
};
