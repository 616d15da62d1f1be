#pragma once
// What the bosses that walk, vanish or fly between their waypoints on a timed routine have in
// common: the waypoints, where the body starts and where it heads, the interface canvas it hides
// while vanished, and the look at the life controller it answers to.
#include "bosses/BossLives.h"
#include "bosses/BossWaypoint.h"
#include "bosses/Waypoints.h"
#include "enemies/Enemy.h"
#include "platform/routine/Routine.h"

class BossMover : public Enemy, public Waypoints, public BossWaypoint {
 public:
  cp::Vec3 startPos{0.0f};
  // The waypoint the body is heading for (or appears at next).
  cp::Vec3 currentPos{0.0f};
  cp::Ref<cp::Object> canvasPrefab;

  // The waypoint the body stands on, else the one it heads for.
  const char* Waypoint() const override;

 protected:
  BossMover(const char* kind, BossController controller) : Enemy(kind), controller_(controller) {}

  // Applies the waypoint cycle from where the body stands to `currentPos`.
  void Cycle(bool useC = true);
  // One bounded step towards `currentPos`; true once the body is there.
  bool StepTowards(float speed);
  void ShowCanvas(bool shown);
  // The death check. Once the controller's lives are below 0 the boss is beaten: its body goes
  // back to z = 2, keeping x and y, "die" goes to the log, and the caller ends its routine, so the
  // boss neither moves nor fires again and the check never repeats. The controller removes the
  // body in the same frame or soon after; a dying direct-hit boss keeps its body for its last
  // seconds, and this keeps it from shooting meanwhile.
  bool Dead();
  // Removes a shot `seconds` after it is fired unless it has gone by then.
  void RemoveLater(cp::Object* shot, double seconds);

 private:
  BossController controller_;
};
