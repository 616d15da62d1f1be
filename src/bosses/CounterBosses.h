#pragma once
// The counter bosses: their lives follow a counter that the chain lowers (`BossManager2`: matched
// runs ending in a black ball; `BossManager3`: balls losing their last ice; `BossManager4`: ghost
// and bomb-timer balls shot down). The boss sets the counter to its lives when it wakes, takes
// every drop at once with one hit reaction, and wins the level the moment nothing is left.
#include "bosses/BossLife.h"

// What the three counter bosses share; each names its counter.
class CounterBoss : public BossLife {
 public:
  using BossLife::BossLife;

  void Awake() override;
  void Start() override;
  void Update() override;

 protected:
  // The shared counter this boss follows.
  virtual int& counter() const = 0;
  // Writes the hit to the debug log.
  virtual void LogHit() const;
};

// Follows SphereController::a: matched runs ending in a black ball.
class BossManager2 : public CounterBoss {
 public:
  static inline BossManager2* instance = nullptr;
  BossManager2() : CounterBoss("BossManager2") {}
  float hearth() const override;

  void Awake() override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  int& counter() const override;
};

// Follows Sphere::a: balls losing their last ice.
class BossManager3 : public CounterBoss {
 public:
  static inline BossManager3* instance = nullptr;
  BossManager3() : CounterBoss("BossManager3") {}
  float hearth() const override;

  void Awake() override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  int& counter() const override;
  void LogHit() const override;
};

// Follows Sphere::c: ghost and bomb-timer balls shot down.
class BossManager4 : public CounterBoss {
 public:
  static inline BossManager4* instance = nullptr;
  BossManager4() : CounterBoss("BossManager4") {}
  float hearth() const override;

  void Awake() override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  int& counter() const override;
  void LogHit() const override;
};
