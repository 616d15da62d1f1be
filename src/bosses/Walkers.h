#pragma once
// Bosses that walk to a waypoint, stop there to fire one shot and walk on to the next. They keep
// no death check: their life controller removes them.
#include <string>

#include "bosses/BossMover.h"

// Walks at `speed`, fires `ballPrefab` at each waypoint and follows the whole cycle.
class Move : public BossMover {
 public:
  Move() : Move("Move") {}
  float speed = 1.0f;
  std::string ballPrefab;
  void Start() override;

 protected:
  explicit Move(const char* kind) : BossMover(kind, BossController::BossManager) {}

 private:
  cp::Routine Run();
};

// Covers the whole way to the next waypoint in the frame it sets off, fires `icePrefab`, pauses
// `contTime` seconds and goes on between A and B only. Needs a speed above 0.
class Move3 : public BossMover {
 public:
  Move3() : BossMover("Move3", BossController::BossManager) {}
  float speed = 0.5f;
  float contTime = 1.0f;
  std::string icePrefab;
  void Start() override;

 private:
  cp::Routine Run();
};
