#pragma once
// A boss routine that travels between waypoints tells which one its body is at or heading for,
// for the state dump.
class BossWaypoint {
 public:
  virtual ~BossWaypoint() = default;
  // "A", "B" or "C"; null while the body is at none and heading for none.
  virtual const char* Waypoint() const = 0;
};
