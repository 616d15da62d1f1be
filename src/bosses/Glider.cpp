/*
 * Each frame the body moves towards nexPos by at most speed times the frame time, and on a
 * waypoint it first takes the next one from the cycle. startPoint has to lie on a waypoint:
 * elsewhere Next leaves nexPos alone and the body stays where it started.
 */
#include "bosses/Glider.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shell/Sound.h"

void Glider::Start() {
  if (auto* skeleton = object().GetInChildren<cp::SkeletonAnimation>()) skeleton->SetAnimation(idleTrack_, "idle", true);
  if (Sound::instance) Sound::instance->Play(Sound::Others::boss2xuathien, 0.5f);
  object().SetPosition(startPoint);
  curPos = startPoint;
  nexPos = startPoint;
}

void Glider::Update() {
  cp::Object& o = object();
  const cp::Vec3 p = o.position();
  // With C the glider also remembers the waypoint it left; without C only where it goes next.
  if (const cp::Vec3* at = At(p); at && Next(p, nexPos) && hasC) curPos = *at;
  if (!Same(p, nexPos)) o.SetPosition(cp::MoveTowards(p, nexPos, speed * scene().deltaTime()));
}

const char* Glider::Waypoint() const {
  const cp::Vec3 p = object().position();
  if (const char* at = NameAt(p)) return at;
  return NameAt(nexPos);
}
