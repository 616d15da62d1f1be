/*
 * Drives bosses whose lives follow a static counter that the chain lowers. Awake writes the
 * starting lives into the counter; Update then compares the two, copies a drop into lives, reacts,
 * and calls DeathStep when none are left. The subclasses supply the counter, the bar value and
 * their instance pointer.
 */
#include "bosses/CounterBosses.h"

#include <spdlog/spdlog.h>

#include "bosses/HealthBars.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "shell/Sound.h"

namespace {

using O = Sound::Others;

constexpr double HIT_EFFECT_LIFETIME = 2.0;
const cp::Vec3 HIT_EFFECT_OFFSET(0.5f, 0.5f, -1.0f);

}  // namespace

void CounterBoss::Awake() {
  // Whatever the chain did to the counter before the boss existed does not count.
  counter() = lives;
}

void CounterBoss::Start() {
  FindBody();
  maxlife = lives;
  PlaySound(static_cast<int>(O::boss2xuathien));
  SetAnimation(1, "hello", false);
  QueueIdle();
}

void CounterBoss::Update() {
  const int now = counter();
  // With lives at 5 and the counter at 3, lives becomes 3 after one reaction; a counter that rises
  // is ignored.
  if (now < lives) {
    // Several drops in one frame count at once, with one reaction.
    lives = now;
    PlaySound(static_cast<int>(O::trungbossbienhinh));
    SetAnimation(1, "trungdan", false);
    QueueIdle();
    LogHit();
    Burst(HIT_EFFECT_OFFSET, HIT_EFFECT_LIFETIME);
  }
  // Tested outside the branch above, so a boss that starts with no lives also dies at its first
  // Update.
  if (lives <= 0) DeathStep();
}

void CounterBoss::LogHit() const { spdlog::debug("{}", lives); }

// --- BossManager2 ---

void BossManager2::Awake() {
  instance = this;
  // The override replaces the base version, so without this explicit call the counter would keep
  // its old value.
  CounterBoss::Awake();
}
float BossManager2::hearth() const { return HealthBoss2::hearth; }
// Returned by reference because CounterBoss::Awake writes to it.
int& BossManager2::counter() const { return SphereController::a; }

// --- BossManager3 ---

void BossManager3::Awake() {
  instance = this;
  CounterBoss::Awake();
}
float BossManager3::hearth() const { return HearthBoss3::hearth; }
int& BossManager3::counter() const { return Sphere::a; }
void BossManager3::LogHit() const {
  spdlog::debug("{}", Sphere::a);
  spdlog::debug("{}", lives);
}

// --- BossManager4 ---

void BossManager4::Awake() {
  instance = this;
  CounterBoss::Awake();
}
float BossManager4::hearth() const { return HearthBoss4::hearth; }
int& BossManager4::counter() const { return Sphere::c; }
void BossManager4::LogHit() const {
  spdlog::debug("{}", Sphere::a);
  spdlog::debug("{}", lives);
}
