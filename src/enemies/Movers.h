#pragma once
// Small behaviours level objects carry to move, turn, pin or create objects, with no game logic of
// their own. Each acts on its own object only.
#include <functional>
#include <string>
#include <vector>

#include "enemies/TweenArgs.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

// Walks between two or three points, mirroring its body on the way back.
class MovingEme : public cp::Behaviour {
 public:
  cp::Vec3 pos1{0.0f}, pos2{0.0f}, pos3{0.0f};
  float speed = 1.0f;
  cp::Vec3 startPos{0.0f};
  // Two-point mode: back and forth between pos1 and pos2.
  bool haidiem = false;
  // Mirror the body when it leaves pos2 (three-point mode).
  bool Flix_Pos2 = false;
  cp::Vec3 nextPos{0.0f};
  // The body that is mirrored; the object itself when unset.
  cp::Ref<cp::Object> skeletonAnimation;

  void Start() override;
  void Update() override;
  bool mirrored() const { return mirrored_; }

 private:
  void SetMirrored(bool mirrored);
  bool mirrored_ = false;
};

// Follows a list of points one tween at a time: stops at the end, loops round or goes back and forth.
class MoveOnPath : public cp::Behaviour {
 public:
  std::vector<cp::Vec3> paths;
  TweenArgs tweenArgs;
  int currentIndex = 0;
  int plus = 1;
  std::vector<cp::Vec3> waypoints;

  void SetWaypoints(std::vector<cp::Vec3> points) { waypoints = std::move(points); }
  void Start() override;
  // Chooses the next point and tweens there; also the completion of each tween.
  void MoveToPointComplete();
  bool moving() const { return moving_; }

 private:
  bool moving_ = false;
};

// Goes to pointA, then back and forth between pointA and pointB for good.
class MoveOnLine : public cp::Behaviour {
 public:
  cp::Vec3 pointA{0.0f}, pointB{0.0f};
  TweenArgs tweenArgs;

  void Start() override;
  void OnMoveToPointComplete();
};

// Circles round a centre at a steady angular speed.
class MoveOnCircle : public cp::Behaviour {
 public:
  float radius = 1.0f;
  // Radians per second.
  float speed = 1.0f;
  float currentAngle = 0.0f;
  cp::Vec3 center{0.0f};

  void Update() override;
};

// Creates copies of a template after a delay, once, a number of times or for ever.
class InstantiateObject : public cp::Behaviour {
 public:
  static constexpr const char* GAP_TIME_ERROR = "You must set gap time between each repeat.";
  std::string gameObj;
  bool isChild = true;
  float delayTime = 0.0f;
  bool repeat = false;
  bool infinity = true;
  int numRepeat = 0;
  float gapTime = 0.0f;

  void Start() override;
  int made() const { return made_; }

 private:
  cp::Routine Create();
  void MakeOne();
  int made_ = 0;
};

// Turns about its own z axis, degrees per second.
class CRotate : public cp::Behaviour {
 public:
  float speed = 0.0f;
  void Update() override;
};

// Turns slowly about its own y axis.
class CsRotate : public cp::Behaviour {
 public:
  void Update() override;
};

// Keeps its object unturned whatever its parent does.
class DontRotate : public cp::Behaviour {
 public:
  void Update() override;
};

// Keeps its object on the x and y of a target.
class Rb2DFollowTarget : public cp::Behaviour {
 public:
  cp::Ref<cp::Object> target;
  void Update() override;
};

// Clamps its object into a rectangle once every other per-frame update has run.
class LimitPosition : public cp::Behaviour {
 public:
  cp::Vec2 maxXAndY{0.0f}, minXAndY{0.0f};
  void LateUpdate() override;
};

// Removes its object a while after it starts.
class DestroyAfterTime : public cp::Behaviour {
 public:
  float time = 0.0f;
  void Start() override;
};

// Hands the object's contacts to callbacks set by whoever placed it. The engine has trigger
// volumes only, so the collision callbacks are there for callers but never fire.
class CollisionTrigger : public cp::Behaviour {
 public:
  std::function<void(cp::Object&)> onTriggerEnter, onTriggerExit;
  std::function<void(cp::Object&)> onCollisionEnter, onCollisionExit;
  void OnTriggerEnter(cp::Object& other) override {
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(cp::Object& other) override {
    if (onTriggerExit) onTriggerExit(other);
  }
};
