#pragma once
// The marker stream: a few markers sent one after another along a path (the bonus stream to the
// score display, the coin stream to the rubies counter). Every user shares the one stream on the
// level controller's object; the waypoints and the marker template are read again for every
// marker, so a new stream also bends the markers an earlier one still has to send.
#include <string>
#include <vector>

#include "enemies/TweenArgs.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

class SpawnAndMoveObjects : public cp::Behaviour {
 public:
  // The marker template.
  std::string marker = "ScoreMarker";
  // Markers per stream and the seconds between two of them.
  int quality = 6;
  float gapTime = 0.06f;
  TweenArgs tweenArgs{7.0f, TweenArgs::LoopType::none, cp::Ease::Linear};
  // The way used while no waypoints are given.
  std::vector<cp::Vec3> path;
  std::vector<cp::Vec3> waypoints;

  // Registers the dump's `markers` section.
  void Awake() override;
  void SetWaypoints(std::vector<cp::Vec3> points) { waypoints = std::move(points); }
  // Sends one stream; several may run at once.
  cp::Routine DoTask();
  void Spawn() { StartRoutine(DoTask()); }
  // Markers sent so far.
  int spawned() const { return spawned_; }

 private:
  void SpawnOne();
  std::vector<cp::Ref<cp::Object>> live_;
  int spawned_ = 0;
};
