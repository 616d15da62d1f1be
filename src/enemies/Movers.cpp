/*
 * Implements the small movers, turners, spawners and pins that level objects carry. They work in
 * two ways: some compute a new position or rotation every frame, while the path and line movers
 * hand each leg to the scene's tween manager and continue from its completion callback.
 * InstantiateObject runs as a routine that waits between copies. The classes share no state, so
 * each can be used alone.
 */
#include "enemies/Movers.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

namespace {

// The engine's vector equality: closer than 0.00001.
bool Same(const cp::Vec3& a, const cp::Vec3& b) { return cp::SqrDistance(a, b) < 1e-10f; }

// The tween is speed-based, so args.speed is a rate and a longer leg takes longer.
cp::Tween MoveAtSpeed(cp::Object& o, const cp::Vec3& to, const TweenArgs& args) {
  return o.scene().tweens().MoveTo(o, to, args.speed).SetSpeedBased().SetEase(args.easeType);
}

}  // namespace

// --- MovingEme ---

void MovingEme::Start() { nextPos = startPos; }

void MovingEme::SetMirrored(bool mirrored) {
  mirrored_ = mirrored;
  cp::Object& body = skeletonAnimation ? *skeletonAnimation : object();
  cp::Vec3 s = body.localScale();
  // Working from the absolute value makes repeated calls harmless: a scale of -2 mirrored again
  // stays -2, and unmirrored becomes 2.
  s.x = mirrored ? -std::fabs(s.x) : std::fabs(s.x);
  body.SetLocalScale(s);
}

// The target changes only on arrival at a point, so startPos should be one of them; otherwise the
// object goes there and stays. With three points the round is pos1, pos2, pos3, pos1, mirrored on
// the leg from pos3.
void MovingEme::Update() {
  const cp::Vec3 at = object().position();
  if (!haidiem) {
    if (Same(at, pos1)) {
      nextPos = pos2;
      SetMirrored(false);
    } else if (Same(at, pos2)) {
      nextPos = pos3;
      if (Flix_Pos2) SetMirrored(true);
    } else if (Same(at, pos3)) {
      nextPos = pos1;
      SetMirrored(true);
    }
  } else if (Same(at, pos1)) {
    nextPos = pos2;
    SetMirrored(false);
  } else if (Same(at, pos2)) {
    nextPos = pos1;
    SetMirrored(true);
  }
  object().SetPosition(cp::MoveTowards(at, nextPos, speed * scene().deltaTime()));
}

// --- MoveOnPath ---

void MoveOnPath::Start() {
  // Points given through SetWaypoints before Start win over `paths`.
  if (waypoints.empty()) waypoints = paths;
  // This advances the index before moving, so from currentIndex 0 the first leg heads for point 1,
  // not point 0.
  MoveToPointComplete();
}

void MoveOnPath::MoveToPointComplete() {
  moving_ = false;
  const int last = static_cast<int>(waypoints.size()) - 1;
  // A single point (or none) is nowhere to go: going back and forth over one point would step
  // off the list.
  if (last < 1) return;
  switch (tweenArgs.loopType) {
    case TweenArgs::LoopType::none:
      if (currentIndex >= last) return;
      ++currentIndex;
      break;
    case TweenArgs::LoopType::loop:
      // With three points, index 2 goes to 3 % 3 = 0.
      currentIndex = (currentIndex + 1) % (last + 1);
      break;
    case TweenArgs::LoopType::pingPong:
      // The direction turns at either end before the step: three points give 0, 1, 2, 1, 0, 1.
      if ((plus == -1 && currentIndex == 0) || currentIndex == last) plus = -plus;
      currentIndex += plus;
      break;
  }
  // Keeps the index on the list for unusual starting values: index 2 of 0 to 2 with plus = -1
  // turns to +1, steps to 3 and is brought back to 2.
  currentIndex = std::clamp(currentIndex, 0, last);
  moving_ = true;
  MoveAtSpeed(object(), waypoints[static_cast<std::size_t>(currentIndex)], tweenArgs).OnComplete([this] {
    MoveToPointComplete();
  });
}

// --- MoveOnLine ---

void MoveOnLine::Start() {
  // Within about 0.0003 units of pointA the first leg would have no length, so it is skipped.
  if (cp::SqrDistance(object().position(), pointA) <= 0.0000001f) {
    OnMoveToPointComplete();
    return;
  }
  MoveAtSpeed(object(), pointA, tweenArgs).OnComplete([this] { OnMoveToPointComplete(); });
}

void MoveOnLine::OnMoveToPointComplete() {
  MoveAtSpeed(object(), pointB, tweenArgs).SetLoops(-1, cp::LoopType::PingPong);
}

// --- MoveOnCircle ---

void MoveOnCircle::Update() {
  currentAngle += scene().deltaTime() * speed;
  // z is set to 0 whatever center.z holds. Angle 0 lies to the right of the centre.
  object().SetPosition({center.x + std::cos(currentAngle) * radius, center.y + std::sin(currentAngle) * radius, 0.0f});
}

// --- InstantiateObject ---

void InstantiateObject::Start() {
  if (repeat && gapTime == 0.0f) {
    cp::log::Error("{}: {}", object().name(), GAP_TIME_ERROR);
    return;
  }
  StartRoutine(Create());
}

void InstantiateObject::MakeOne() {
  // Counted even when the template is missing, so a limited repeat still comes to an end.
  ++made_;
  if (!scene().HasTemplate(gameObj)) {
    cp::log::Warn("{}: no template \"{}\" to create", object().name(), gameObj);
    return;
  }
  cp::Object& copy = scene().Instantiate(gameObj, object().position(), object().rotation(), isChild ? &object() : nullptr);
  copy.SetLocalScale(cp::Vec3(1.0f));
}

cp::Routine InstantiateObject::Create() {
  co_await cp::WaitSeconds(delayTime);
  for (;;) {
    MakeOne();
    if (!repeat) co_return;
    co_await cp::WaitSeconds(gapTime);
    // numRepeat excludes the first copy: a value of 2 makes 3 copies, and the routine ends one gap
    // after the last.
    if (!infinity && made_ >= numRepeat + 1) co_return;
  }
}

// --- turners and pins ---

void CRotate::Update() {
  object().SetLocalRotation(object().localRotation() * cp::RotationZ(speed * scene().deltaTime()));
}

void CsRotate::Update() {
  // Five degrees a second, so a full turn takes 72 seconds.
  const float degrees = 5.0f * scene().deltaTime();
  object().SetLocalRotation(object().localRotation() * glm::angleAxis(degrees * cp::DEG2RAD, cp::Vec3(0, 1, 0)));
}

void DontRotate::Update() { object().SetRotation(cp::Quat(1.0f, 0.0f, 0.0f, 0.0f)); }

void Rb2DFollowTarget::Update() {
  if (!target) return;
  const cp::Vec3 to = target->position();
  // Keeps its own z, so following does not change its depth.
  object().SetPosition({to.x, to.y, object().position().z});
}

void LimitPosition::LateUpdate() {
  cp::Vec3 p = object().position();
  // Max wins over min when they cross, rather than leaving the clamp undefined.
  p.x = std::min(std::max(p.x, minXAndY.x), maxXAndY.x);
  p.y = std::min(std::max(p.y, minXAndY.y), maxXAndY.y);
  object().SetPosition(p);
}

void DestroyAfterTime::Start() { scene().Destroy(object(), time); }
