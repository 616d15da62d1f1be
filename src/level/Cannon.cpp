/*
 * Changes the shooter's canShoot and tocBan when a tagged shot hits, and starts routines that set
 * them back after a delay. The shooter is looked up again when each delay ends, since it may be
 * gone by then.
 */
#include "level/Cannon.h"

#include "platform/scene/Object.h"
#include "shell/Sound.h"
#include "shooter/BallShooter.h"
#include "util/Timer.h"

void Cannon::Start() {
  BallShooter* shooter = BallShooter::instance;
  if (!shooter) return;
  shooter->canShoot = false;
  Timer::Schedule(*this, START_BLOCK, [] {
    if (BallShooter::instance) BallShooter::instance->canShoot = true;
  });
  // Taken once at the start, so a later slow cannot become the speed to go back to.
  iSpeed = shooter->tocBan;
}

void Cannon::OnTriggerEnter(cp::Object& other) {
  BallShooter* shooter = BallShooter::instance;
  if (!shooter) return;
  const std::string& tag = other.tag();
  if (tag == "Ball") {
    // Assigned, not multiplied: a second hit during a slow leaves the factor at 0.3, not 0.09.
    shooter->tocBan = SLOW_FACTOR;
    shooter->PlayOnce("dongbang");
    StartRoutine(Delay2(1.0));
    StartRoutine(Delay(2.5));
  } else if (tag == "Ball1") {
    shooter->canShoot = false;
    shooter->PlayOnce("dongbang");
    StartRoutine(Delay2(2.5));
  } else if (tag == "BallLaser") {
    shooter->canShoot = false;
    shooter->PlayOnce("cantshoot");
    StartRoutine(Delay2(4.0));
  } else {
    // Other tags leave before the hit sound below.
    return;
  }
  if (Sound::instance) Sound::instance->Play(Sound::Others::cannonxuathien, 0.5f);
}

cp::Routine Cannon::Delay(double t) {
  co_await cp::WaitSeconds(t);
  // Puts back the saved value instead of dividing by the slow factor, so repeated restores give
  // the same speed.
  if (BallShooter::instance) BallShooter::instance->tocBan = iSpeed;
}

cp::Routine Cannon::Delay2(double t) {
  co_await cp::WaitSeconds(t);
  if (BallShooter::instance) BallShooter::instance->canShoot = true;
}
