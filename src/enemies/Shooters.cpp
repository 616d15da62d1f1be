/*
 * Runs enemies' attacks as coroutines: Start finds the body and starts an endless Run loop that
 * plays an animation, waits for the moment of firing, creates the shot at an offset and pauses.
 * Variants of the middle and top shooters share one loop and change only its offsets, waits or
 * speeds. The turning gun has no loop; VaChamBong starts one Shoot routine per accepted contact,
 * and that routine carries the bullet to its target itself.
 */
#include "enemies/Shooters.h"

#include "chain/Sphere.h"
#include "enemies/MoveLaser.h"
#include "enemies/Obstacles.h"
#include "enemies/Projectiles.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shell/Sound.h"
#include "util/Timer.h"

namespace {

using O = Sound::Others;
constexpr int BOSSBIENHINHBAN = static_cast<int>(O::bossbienhinhban);
constexpr int BOSSTRUM = static_cast<int>(O::bosstrum);
constexpr int TRUNGCANNON = static_cast<int>(O::Trungcannon);
constexpr int BOMTIME = static_cast<int>(O::Bomtime);

// A shot goes this long after it is fired, whether or not it has landed.
constexpr double SHOT_LIFETIME = 5.0;

void RemoveLater(cp::Scene& s, cp::Object* shot, double seconds) {
  // Accepts null and shots that are already gone, so callers can pass on the result of a Fire or
  // an expired Ref unchecked.
  if (shot && !shot->destroyed()) s.Destroy(*shot, seconds);
}

}  // namespace

// --- fixed shooters ---

void Ban::Start() {
  FindBody();
  if (canvasPrefab) canvasPrefab->SetActive(true);
  StartRoutine(Run());
}

cp::Routine Ban::Run() {
  for (;;) {
    Play(1, "shoot", false);
    Queue(1, "idle");
    // The lead time of the animation adds to the pause: with distance 3 the shots come at 0.5, 4.0
    // and 7.5 s.
    co_await cp::WaitSeconds(0.5);
    Fire(ballBoss, {-0.6f, -0.5f, -5.0f});
    co_await cp::WaitSeconds(distance);
  }
}

void Ban1::Start() {
  FindBody();
  StartRoutine(Run());
}

cp::Routine Ban1::Run() {
  for (;;) {
    // The side is chosen once per round and kept across the wait, so the muzzle offset matches it
    // even if the cannon crosses over meanwhile.
    const bool left = ChooseLeft();
    Queue(1, "idle");
    co_await cp::WaitSeconds(0.5);
    cp::Object* shot = Fire(ballBoss, left ? cp::Vec3(-0.6f, -0.3f, -5.0f) : cp::Vec3(0.5f, -0.3f, -5.0f));
    PlaySound(BOSSBIENHINHBAN);
    RemoveLater(scene(), shot, SHOT_LIFETIME);
    co_await cp::WaitSeconds(distance);
  }
}

void BanSkull::Start() {
  FindBody();
  StartRoutine(Run());
}

cp::Routine BanSkull::Run() {
  for (;;) {
    const bool left = ChooseLeft();
    Queue(1, "idle");
    co_await cp::WaitSeconds(0.3);
    // The same choice selects both the skull's template and its offset, so the two must stay
    // paired.
    cp::Object* shot = left ? Fire(ballBossTrai, {-1.0f, 1.1f, -2.0f}) : Fire(ballBossPhai, {1.0f, 1.1f, -2.0f});
    PlaySound(BOSSTRUM);
    RemoveLater(scene(), shot, SHOT_LIFETIME);
    co_await cp::WaitSeconds(distance);
  }
}

void SpriteBan::Start() {
  FindBody();
  StartRoutine(Run());
}

cp::Routine SpriteBan::Run() {
  for (;;) {
    co_await cp::WaitSeconds(4.0);
    Fire(ballBoss, {-0.1f, -0.1f, 0.0f});
    co_await cp::WaitSeconds(7.0);
  }
}

// --- middle shooters ---

void BanOGIua::Start() {
  // Read once: a later change of the obstacles' value does not reach a running shooter.
  distance = SharedDistance();
  FindBody();
  Play(1, "idle", true);
  vatcan = &object();
  StartRoutine(Run());
}

// Despite its name this is asked for in every round. With distance 3 a round takes 3 + 0.4 + 3 s,
// so shots come at 3.4, 9.8 and 16.2 s.
double BanOGIua::FirstWait() { return distance; }

float BanOGIua::SharedDistance() const { return ConChanHienRa::instance ? ConChanHienRa::instance->distance : distance; }

cp::Routine BanOGIua::Run() {
  for (;;) {
    co_await cp::WaitSeconds(FirstWait());
    Play(1, "shoot", false);
    Queue(1, "idle");
    co_await cp::WaitSeconds(0.4);
    Fire(ballBoss, offset_);
    PlaySound(TRUNGCANNON);
    co_await cp::WaitSeconds(distance);
  }
}

BanOGIua1::BanOGIua1() : BanOGIua("BanOGIua1") { offset_ = cp::Vec3(0.0f, 0.0f, 1.5f); }

// The gap between shots varies from 0.4 s plus distance to 0.4 s plus twice distance, so several
// such shooters drift out of step.
double BanOGIua1::FirstWait() { return scene().random().Range(0.0f, distance); }

float BanOGIua1::SharedDistance() const {
  return HienThiConChanKivoDiNgang::instance ? HienThiConChanKivoDiNgang::instance->distance : distance;
}

ConBossBanOGiua::ConBossBanOGiua() : BanOGIua("ConBossBanOGiua") { offset_ = cp::Vec3(0.0f, 0.5f, -3.0f); }

// --- top shooters ---

void BanOTren2::Start() {
  FindBody();
  StartRoutine(Run());
}

cp::Routine BanOTren2::Run() {
  for (;;) {
    // With maxcount 2 the order is pair, pair, laser, and again from the start once count is back
    // at 0.
    if (count >= maxcount) {
      if (MoveLaser* mover = MoveLaser::instance) {
        // Saves the mover's speed for the timer below. The save must come before the charge speed
        // is written, or the mover would never get its own speed back.
        temp = mover->speed;
        mover->speed = chargeSpeed_;
      }
      Play(1, "caution", true);
      co_await cp::WaitSeconds(1.0);
      Play(1, "shoot", false);
      co_await cp::WaitSeconds(0.3);
      RemoveLater(scene(), Fire(BanBallLaser, muzzleOffset_), 3.0);
      Fire(ballLaser, laserOffset_);
      if (laserSound_) PlaySound(BOSSTRUM);
      count = 0;
      // Runs beside the routine, which is already in its 6 s wait. The mover is thus held for 1.0
      // + 0.3 + 0.5 = 1.8 s, and its speed is restored well before the next charge could save it
      // again.
      Timer::Schedule(*this, 0.5, [this] {
        if (MoveLaser::instance) MoveLaser::instance->speed = temp;
        Queue(1, "idle");
      });
      co_await cp::WaitSeconds(6.0);
      co_await cp::WaitSeconds(distance);
    } else {
      Play(1, "shoott", false);
      Queue(1, "idle");
      co_await cp::WaitSeconds(0.3);
      // Held as a Ref because the shot may land and be destroyed during the 1.2 s wait; a plain
      // pointer could dangle. The right skull is used without a wait in between, so a pointer is
      // enough.
      cp::Ref<cp::Object> left = Fire(ballBossTrai, leftOffset_);
      co_await cp::WaitSeconds(1.2);
      Play(1, "shootp", false);
      Queue(1, "idle");
      cp::Object* right = Fire(ballBossPhai, rightOffset_);
      PlaySound(BOSSTRUM);
      PlaySound(BOSSTRUM);
      // The left skull's 5 s count from here, so it can last about 6.2 s after it was fired.
      RemoveLater(scene(), left.get(), SHOT_LIFETIME);
      RemoveLater(scene(), right, SHOT_LIFETIME);
      ++count;
      co_await cp::WaitSeconds(distance);
      co_await cp::WaitSeconds(distance);
    }
  }
}

BanOTren3::BanOTren3() : BanOTren2("BanOTren3") {
  leftOffset_ = cp::Vec3(0.5f, 0.0f, 0.0f);
  rightOffset_ = cp::Vec3(-0.5f, 0.0f, 0.0f);
  muzzleOffset_ = cp::Vec3(0.0f);
  laserOffset_ = cp::Vec3(0.0f);
  laserSound_ = false;
  chargeSpeed_ = 4.0f;
}

// --- the turning gun ---

void QuaySung::Start() {
  FindBody();
  const cp::Vec3 p = body() ? body()->object().position() : object().position();
  cp::log::Info("{} {} {}", p.x, p.y, p.z);
}

// Takes a Ref because the routine runs on the trigger's object and can outlive the gun.
cp::Routine QuaySung::Shoot(cp::Ref<QuaySung> gun) {
  if (!gun || !gun->touchPoint) co_return;
  cp::Object& self = gun->object();
  cp::Scene& s = self.scene();
  const cp::Vec3 bodyPos = gun->body() ? gun->body()->object().position() : self.position();
  const cp::Vec3 toTarget = gun->touchPoint->position() - bodyPos;
  // With the touch point on the body there is no direction, and the previous one is kept.
  if (glm::length(toTarget) > 1e-6f) gun->currentDirection = -glm::normalize(toTarget);
  // Its up axis along currentDirection: the barrel, drawn pointing down, faces the touch point.
  const cp::Vec3 d = gun->currentDirection;
  // A touch point straight below gives d = (0, 1) and 0 degrees; one to the right gives d = (-1,
  // 0) and 90 degrees, which swings the downward barrel to the right.
  self.SetRotation(cp::RotationZ(std::atan2(-d.x, d.y) * cp::RAD2DEG));
  const cp::Vec3 p = self.position();
  cp::log::Info("Tam {} {} {}", p.x, p.y, p.z);
  gun->Play(0, "shoot", false);
  PlaySound(BOMTIME);
  const cp::Vec3 muzzle = gun->duoisung ? gun->duoisung->position() : self.position();
  if (gun->bullet.empty() || !s.HasTemplate(gun->bullet)) co_return;
  cp::Ref<cp::Object> shot = &s.Instantiate(gun->bullet, muzzle + cp::Vec3(0.0f, 0.0f, -4.0f));
  for (;;) {
    // Gun, bullet or touch point may vanish during a wait, so all three are tested again before
    // use.
    if (!gun || !shot || !gun->touchPoint) co_return;
    const cp::Vec3 target = gun->touchPoint->position();
    if (cp::SqrDistance(shot->position(), target) < 1e-10f) {
      s.Destroy(*shot);
      gun->Queue(0, "idle");
      co_return;
    }
    // The step is one frame's worth, so the bullet keeps its speed only if the loop resumes once
    // per frame; the 0.01 s wait is shorter than a frame at 60 per second.
    shot->SetPosition(cp::MoveTowards(shot->position(), target, gun->speed * s.deltaTime()));
    co_await cp::WaitSeconds(0.01);
  }
}

void VaChamBong::OnTriggerEnter(cp::Object& other) {
  if (!other.CompareTag("Sphere")) return;
  const Sphere* ball = other.Get<Sphere>();
  if (!ball || ball->status != Sphere::Status::Moving) return;
  using T = Sphere::Type;
  if (ball->type == T::Pusher || ball->type == T::Hidden || ball->type == T::Black) return;
  cp::Object* gunObject = sung.get();
  // The gun is looked up at each contact, so a trigger whose gun is gone does nothing.
  QuaySung* gun = gunObject ? gunObject->Get<QuaySung>() : nullptr;
  if (gun) StartRoutine(QuaySung::Shoot(gun));
}
