#pragma once
// The cannon's reaction to enemy shots: a shot tagged "Ball" slows it (balls fly at 0.3 of their
// speed), "Ball1" and "BallLaser" block it for a while. It also blocks firing for the first
// seconds of a level. Works through the shooter's canShoot and tocBan.
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"

class Cannon : public cp::Behaviour {
 public:
  static constexpr double START_BLOCK = 3.0;
  static constexpr float SLOW_FACTOR = 0.3f;

  // The shooter's speed factor when the cannon started: what a slow restores.
  float iSpeed = 1.0f;

  void Start() override;
  void OnTriggerEnter(cp::Object& other) override;

  // After t seconds: full shot speed again.
  cp::Routine Delay(double t);
  // After t seconds: firing allowed again.
  cp::Routine Delay2(double t);
};
