#pragma once
// A boss that glides its body between its waypoints every frame at `speed`: from the waypoint it
// left (`curPos`) to the next one (`nexPos`). Whatever changes `speed` (a top shooter charging its
// laser sets it to 0) holds or slows the body at once.
#include "bosses/BossWaypoint.h"
#include "bosses/Waypoints.h"
#include "platform/scene/Behaviour.h"

class Glider : public cp::Behaviour, public Waypoints, public BossWaypoint {
 public:
  cp::Vec3 startPoint{0.0f};
  cp::Vec3 curPos{0.0f}, nexPos{0.0f};
  float speed = 1.0f;

  void Start() override;
  void Update() override;
  const char* Waypoint() const override;

 protected:
  // The track its "idle" plays on.
  explicit Glider(int idleTrack) : idleTrack_(idleTrack) {}

 private:
  int idleTrack_;
};

// The glider of the moving boss fights, with "idle" on track 1.
class BossMoi : public Glider {
 public:
  BossMoi() : Glider(1) {}
};
