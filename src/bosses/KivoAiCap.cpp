/*
 * Runs the laser bosses as one endless coroutine, started once the body is found and placed. Run
 * alternates between a series of attacks and a move to currentPos, and hands each attack to Pair
 * or FireLaser, waiting for it to finish. Both share count, which Pair raises and FireLaser sets
 * back to 0, while Style holds what differs between the bosses.
 */
#include "bosses/KivoAiCap.h"

#include "platform/scene/Object.h"
#include "shell/Sound.h"

namespace {

constexpr int BOSSTRUM = static_cast<int>(Sound::Others::bosstrum);
// How long a muzzle (or a beam the boss removes itself) stays.
constexpr double LASER_LIFETIME = 3.0;

}  // namespace

void LaserBoss::Start() {
  FindBody();
  object().SetPosition(startPos);
  Play(0, "idle", true);
  Cycle();
  StartRoutine(Run());
}

cp::Routine LaserBoss::Run() {
  // Death is tested here and after each move, not between attacks, so this loop carries a series
  // through once it has begun.
  if (Dead()) co_return;
  for (;;) {
    // contTime counts attacks, not seconds: with luotban 3 it passes the test at 0, 1 and 2,
    // giving three attacks. With maxcount 2 these are pair, pair, laser, and count is back at 0
    // for the next series.
    if (contTime < luotban) {
      Play(style_.walks ? 1 : 0, "idle", true);
      co_await cp::WaitSeconds(timeBan);
      contTime += 1.0f;
      if (count < maxcount) co_await Pair();
      else co_await FireLaser();
      Play(0, "idle", true);
      continue;
    }
    if (style_.walks) {
      contTime = 0.0f;
      while (!Same(object().position(), currentPos)) {
        StepTowards(WalkSpeed());
        co_await cp::WaitSeconds(0.01);
      }
      Cycle();
      if (Dead()) co_return;
      continue;
    }
    // The body is moved only after the timeBan wait, so "bienmat" plays at the old place and
    // "hienra" at the new one. The canvas stays hidden until 2 s after the jump, and for good if
    // the boss is dead by then.
    Play(1, "bienmat", false);
    ShowCanvas(false);
    Cycle();
    co_await cp::WaitSeconds(timeBan);
    object().SetPosition(currentPos);
    Play(1, "hienra", false);
    Queue(1, "idle");
    co_await cp::WaitSeconds(2.0);
    if (Dead()) co_return;
    ShowCanvas(true);
    contTime = 0.0f;
  }
}

cp::Routine LaserBoss::Pair() {
  PlaySound(BOSSTRUM);
  Play(1, style_.plainShoot ? "shoot" : "shoott", false);
  Queue(1, "idle");
  co_await cp::WaitSeconds(0.3);
  Fire(ballBossTrai, style_.left);
  co_await cp::WaitSeconds(style_.between);
  Play(1, style_.plainShoot ? "shoot" : "shootp", false);
  Queue(1, "idle");
  Fire(ballBossPhai, style_.right);
  ++count;
}

cp::Routine LaserBoss::FireLaser() {
  Play(1, "caution", true);
  co_await cp::WaitSeconds(style_.caution);
  Play(1, "shoot", false);
  if (style_.walks) Queue(1, "idle");
  co_await cp::WaitSeconds(0.3);
  switch (style_.laser) {
    case Laser::Muzzle:
      RemoveLater(Fire(BanBallLaser, {0.0f, 1.0f, -2.0f}), LASER_LIFETIME);
      Fire(ballLaser, style_.laserAt);
      PlaySound(BOSSTRUM);
      count = 0;
      break;
    case Laser::BeamOnly:
      RemoveLater(Fire(ballLaser, style_.laserAt), LASER_LIFETIME);
      PlaySound(BOSSTRUM);
      count = 0;
      break;
    case Laser::TwoBursts: {
      // Held in a Ref because two waits pass before it is used again, and the object may be gone
      // by then. second is used without a wait in between, so a plain pointer is enough.
      cp::Ref<cp::Object> first = Fire(BanBallLaser, style_.laserAt);
      Fire(ballLaser, style_.laserAt);
      PlaySound(BOSSTRUM);
      co_await cp::WaitSeconds(0.5);
      Play(1, "shoot", false);
      Queue(1, "idle");
      co_await cp::WaitSeconds(0.3);
      cp::Object* second = Fire(BanBallLaser, style_.laserAt);
      Fire(ballLaser, style_.laserAt);
      // The 3 s start only here, 0.5 + 0.3 s after the first muzzle was fired, so it stays about
      // 3.8 s.
      RemoveLater(first.get(), LASER_LIFETIME);
      // The second muzzle goes after the same time; left alone it would stay on the screen.
      RemoveLater(second, LASER_LIFETIME);
      count = 0;
      break;
    }
  }
  co_await cp::WaitSeconds(0.5);
}

// The values follow the field order of Style: walks, caution, left, between, right, laser,
// laserAt, plainShoot. Reordering those fields means changing all four constructors.
KivoAiCapBienHinh::KivoAiCapBienHinh()
    : LaserBoss("KivoAiCapBienHinh", BossController::BossManager2,
                Style{false, 1.0, {-1.5f, 2.0f, -2.0f}, 1.2, {1.5f, 2.0f, -5.0f}, Laser::Muzzle, {0.0f, 1.1f, -2.0f}, false}) {}

KivoAiCapBienHinh1::KivoAiCapBienHinh1()
    : LaserBoss("KivoAiCapBienHinh1", BossController::BossManager2,
                Style{false, 1.5, {-1.0f, 0.0f, -2.0f}, 3.0, {1.0f, 0.0f, -5.0f}, Laser::Muzzle, {0.0f, 0.0f, -2.0f}, false}) {}

KivoAiCapdingang::KivoAiCapdingang()
    : KivoAiCapdingang("KivoAiCapdingang", BossController::BossManager2,
                       Style{true, 1.0, {-1.0f, 0.0f, -2.0f}, 3.0, {1.0f, 0.0f, -5.0f}, Laser::BeamOnly, {0.0f, 0.0f, -2.0f}, false}) {}

KivoAiCapdingang1::KivoAiCapdingang1()
    : KivoAiCapdingang("KivoAiCapdingang1", BossController::BossManager,
                       Style{true, 1.0, {0.0f, 0.0f, -2.0f}, 0.4, {0.0f, 0.0f, -5.0f}, Laser::TwoBursts, {0.0f, 0.0f, -2.0f}, true}) {}
