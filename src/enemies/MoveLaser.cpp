/*
 * Moves the laser body round its waypoints, picking a new target only when the body is within
 * 0.00001 of one.
 */
#include "enemies/MoveLaser.h"

#include "enemies/Enemy.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shell/Sound.h"

namespace {

// The engine's vector equality.
bool At(const cp::Vec3& a, const cp::Vec3& b) { return cp::SqrDistance(a, b) < 1e-10f; }

}  // namespace

void MoveLaser::Start() {
  if (auto* skeleton = object().GetInChildren<cp::SkeletonAnimation>()) skeleton->SetAnimation(0, "idle", true);
  if (Sound::instance) Sound::instance->Play(Sound::Others::boss2xuathien, 0.5f);
  // startPoint has to coincide with a waypoint. Position and target are both set to it, so from
  // anywhere else Update would find no next target and the body would stand still.
  object().SetPosition(startPoint);
  curPos = startPoint;
  nexPos = startPoint;
}

void MoveLaser::Update() {
  cp::Object& o = object();
  const cp::Vec3 p = o.position();
  if (hasC) {
    if (At(p, A)) {
      curPos = A;
      nexPos = B;
    } else if (At(p, B)) {
      curPos = B;
      nexPos = C;
    } else if (At(p, C)) {
      curPos = C;
      nexPos = A;
    }
  } else if (At(p, A)) {
    nexPos = B;
  } else if (At(p, B)) {
    nexPos = A;
  }
  // Scaling by deltaTime makes `speed` units per second, whatever the frame rate.
  if (!At(p, nexPos)) o.SetPosition(cp::MoveTowards(p, nexPos, speed * scene().deltaTime()));
}
