/*
 * Moves enemy shots frame by frame: a seeker's Start picks a point once, its Update flies there,
 * and a height, box or contact test ends it. Because the cannon's position is copied at the start,
 * a cannon that moves on is no longer where the shot is heading. A PathedProjectile instead
 * follows the live object its spawner hands over. Shots end through Remove(), which marks the shot
 * and switches its trigger volume off; LateUpdate then destroys the object, so the shots' Updates
 * ask removing() before they move anything.
 */
#include "enemies/Projectiles.h"

#include <cmath>

#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "enemies/HienBoss2Tay.h"
#include "level/MainController.h"
#include "level/MonoUtils.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shooter/BallShooter.h"
#include "shooter/UIEvent.h"

namespace {

const cp::Vec3 WORLD_UP(0.0f, 1.0f, 0.0f);

// The rotation whose forward (z) axis points along `dir` with its up as near `up` as it can be.
// Straight up or down there is no such up: the current up stands in.
cp::Quat LookRotation(const cp::Vec3& dir, const cp::Vec3& up, const cp::Quat& current) {
  const float len = glm::length(dir);
  // A zero direction cannot be normalised, so the rotation is left as it was; this happens when a
  // missile sits exactly on its target.
  if (len < 1e-6f) return current;
  const cp::Vec3 f = dir / len;
  cp::Vec3 u = up;
  // An up parallel to f gives no sideways axis. The current rotation's negative z axis is tried
  // first; if that is parallel to f too, world x serves, which is at right angles to f because the
  // callers here pass WORLD_UP.
  if (glm::length(glm::cross(u, f)) < 1e-5f) u = current * cp::Vec3(0.0f, 0.0f, -1.0f);
  if (glm::length(glm::cross(u, f)) < 1e-5f) u = cp::Vec3(1.0f, 0.0f, 0.0f);
  return glm::quatLookAtLH(f, u);
}

// Normalised linear interpolation along the shorter way.
cp::Quat Nlerp(const cp::Quat& a, cp::Quat b, float t) {
  // q and -q are the same rotation, but blending towards the one with a negative dot product would
  // turn the long way round.
  if (glm::dot(a, b) < 0.0f) b = -b;
  cp::Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  // A straight blend of two unit quaternions comes out shorter than 1, so it must be scaled back
  // before it is used as a rotation.
  return glm::normalize(q);
}

// A hit effect left at a point, removed after `lifetime` seconds.
void LeaveEffect(cp::Scene& s, const std::string& name, const cp::Vec3& at, double lifetime) {
  // An unset or unknown template simply leaves no effect; the shot's removal does not depend on
  // it.
  if (name.empty() || !s.HasTemplate(name)) return;
  cp::Object& fx = s.Instantiate(name, at, cp::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  s.Destroy(fx, lifetime);
}

}  // namespace

std::optional<cp::Vec3> CannonPosition() {
  if (!UIEvent::instance || UIEvent::instance->object().destroyed()) return std::nullopt;
  return UIEvent::instance->object().position();
}

// Removal waits for the end of the frame, so that whatever touched the shot in this frame's
// contact pass still hears of it (the other side's hook may run after this one).
void EnemyShot::Remove() {
  // Update and a contact may both end the same shot; the second call does nothing.
  if (removing_) return;
  removing_ = true;
  if (auto* volume = object().Get<cp::TriggerVolume>()) volume->SetEnabled(false);
}

void EnemyShot::LateUpdate() {
  if (removing_ && !object().destroyed()) scene().Destroy(object());
}

// --- straight seekers ---

void Ball::Start() {
  const auto cannon = CannonPosition();
  // Without a cannon ready_ stays false and Update never moves the shot; the search is not
  // repeated.
  if (!cannon) return;
  x = cannon->x;
  y = cannon->y;
  z = cannon->z;
  u = x;
  v = y;
  ready_ = true;
}

void Ball::Update() {
  if (!ready_ || removing()) return;
  if (effectAtLatest_)
    if (const auto cannon = CannonPosition()) {
      // Only the effect's place follows the cannon. The flight target stays x, y, and u, v keep
      // their last values if the cannon disappears.
      u = cannon->x;
      v = cannon->y;
    }
  cp::Object& o = object();
  const float dt = scene().deltaTime();
  const cp::Vec3 target(x, y, flyToLaunchZ_ ? z : 0.0f);
  o.SetPosition(cp::MoveTowards(o.position(), target, Speed() * dt));
  const float ownY = o.position().y;
  // For a shot launched above y both tests come true on landing. They differ for one launched
  // below: the exact kinds still fly up to the target, the others are removed in their first
  // Update. The equality needs MoveTowards to end on the target itself, not merely close to it.
  if (exactHeight_ ? ownY == y : ownY <= y) {
    Remove();
    return;
  }
  if (spins_) o.SetLocalRotation(o.localRotation() * cp::RotationZ(dt));
}

void Ball::OnTriggerEnter(cp::Object& other) {
  if (!other.CompareTag("Cannon") || removing()) return;
  // Marking the shot first means that a second cannon contact is turned away by removing() above,
  // so one shot leaves one effect.
  Remove();
  LeaveEffect(scene(), CryEmo, effectAtLatest_ ? cp::Vec3(u, v, -1.0f) : cp::Vec3(x, y, -1.0f), effectLifetime_);
  if (logKind_ == 1)
    cp::log::Info("Va Cham voi Canon{}", BallShooter::instance ? BallShooter::instance->tocBan : 0.0f);
  else if (logKind_ == 2)
    cp::log::Info("Va Cham voi Canon");
}

Ball1::Ball1() : Ball("Ball1") {
  flyToLaunchZ_ = true;
  exactHeight_ = true;
  effectAtLatest_ = true;
  effectLifetime_ = 1.0;
  logKind_ = 2;
}

// Asked for every frame, so a change of the boss's speed also reaches shots already in the air.
float Ball1::Speed() const { return HienBoss2Tay::instance ? HienBoss2Tay::instance->speed : BALL1_FALLBACK_SPEED; }

BallSprite::BallSprite() : Ball("BallSprite") {
  exactHeight_ = true;
  logKind_ = 0;
}

BallLaser::BallLaser() : BallLaser("BallLaser") {}

BallLaser::BallLaser(const char* kind) : Ball(kind) {
  spins_ = false;
  logKind_ = 0;
}

BallLaser1::BallLaser1() : BallLaser("BallLaser1") {}

float BallLaser1::Speed() const {
  return HienBoss2Tay::instance ? HienBoss2Tay::instance->speed : BALLLASER1_FALLBACK_SPEED;
}

// --- homing missiles ---

bool BallSkullPhai::ChooseTarget() {
  const auto cannon = CannonPosition();
  if (!cannon) return false;
  x = cannon->x;
  y = cannon->y;
  z = cannon->z;
  // y doubles as the height at which ShouldRemove ends the missile, so it must be set together
  // with the target.
  TargetPosition = *cannon;
  return true;
}

void BallSkullPhai::Start() {
  // Without a target the missile still flies; Steer just skips the turn and it keeps its launch
  // heading.
  hasTarget_ = ChooseTarget();
  cp::Random& rng = scene().random();
  // Three separate statements fix the order of the draws; as arguments of one call their order
  // would be up to the compiler.
  const float rx = rng.Range(SpreadMin.x, SpreadMax.x);
  const float ry = rng.Range(SpreadMin.y, SpreadMax.y);
  const float rz = rng.Range(SpreadMin.z, SpreadMax.z);
  // With the default bounds and signs x is 0.3 to 1.0 and y, drawn from -100 to -40 and negated,
  // is 0.4 to 1.0. A spreadSign_ of -1 on all axes turns x into -1.0 to -0.3 and leaves y the
  // same, which mirrors the launch to the other side.
  const cp::Vec3 s = cp::Vec3(rx, ry, rz) * spreadSign_ * 0.01f;
  cp::Object& o = object();
  const cp::Quat r = o.rotation();
  // The spread is measured along the object's own axes, so the template's or spawner's rotation
  // turns the whole launch cone.
  const cp::Vec3 dir = r * cp::Vec3(0, 0, 1) * s.z + r * cp::Vec3(1, 0, 0) * s.x + r * cp::Vec3(0, 1, 0) * s.y;
  o.SetRotation(LookRotation(dir, WORLD_UP, r));
  ready_ = true;
}

void BallSkullPhai::Steer() {
  cp::Object& o = object();
  const float dt = scene().deltaTime();
  velocity = cp::Vec3(velocity.x, 0.0f, velocity.z);
  o.SetPosition(o.position() + velocity * dt);
  // The turn rate grows with flight time. With the defaults at 60 frames per second the blend is
  // about 3.05 / 60 = 0.05 in the first frame and 6 / 60 = 0.1 after one second, so a missile
  // cannot circle its target for long.
  DampingStart += DampingSpeed * dt;
  if (hasTarget_) {
    const cp::Quat desired = LookRotation(TargetPosition - o.position(), WORLD_UP, o.rotation());
    // The clamp keeps a long frame from blending past the desired rotation.
    o.SetRotation(Nlerp(o.rotation(), desired, std::clamp(dt * DampingStart, 0.0f, 1.0f)));
  }
  // Steps along the heading just turned to, so the turn must come first.
  o.SetPosition(o.position() + o.rotation() * cp::Vec3(0, 0, 1) * Speed * dt);
}

bool BallSkullPhai::ShouldRemove() const { return object().position().y <= y; }

void BallSkullPhai::Update() {
  if (!ready_ || removing()) return;
  Steer();
  if (ShouldRemove()) Remove();
}

void BallSkullPhai::OnTriggerEnter(cp::Object& other) {
  if (!other.CompareTag("Cannon") || removing()) return;
  Remove();
  // The effect stands where the cannon was at launch, not where the missile touched it.
  LeaveEffect(scene(), CryEmo, cp::Vec3(x, y, -1.0f), 2.0);
  if (logOnHit_) cp::log::Info("Va Cham voi Canon");
}

BallSkullTrai::BallSkullTrai() : BallSkullPhai("BallSkullTrai") {
  spreadSign_ = cp::Vec3(-1.0f);
  Speed = 6.0f;
}

BallBossKunai::BallBossKunai() : BallSkullPhai("BallBossKunai") {
  spreadSign_ = cp::Vec3(-1.0f);
  logOnHit_ = false;
}

// Ends 0.1 units above the cannon's launch height, a little sooner than the other missiles aimed
// at it.
bool BallBossKunai::ShouldRemove() const { return object().position().y <= y + 0.1f; }

void BallBossKunai::Update() {
  // The base Update makes the same test but returns only from itself; without this one the two log
  // lines would still run for a removed missile.
  if (!ready_ || removing()) return;
  BallSkullPhai::Update();
  cp::log::Info("{}", object().position().y);
  cp::log::Info("y={}", y);
}

BallBossKunai1::BallBossKunai1() : BallSkullPhai("BallBossKunai1") {
  spreadSign_ = cp::Vec3(-1.0f);
  Speed = 3.0f;
}

bool BallBossKunai1::ChooseTarget() {
  // With no ball on any chain it keeps its launch direction and flies off the box.
  const auto target = ChooseBallTarget(scene().random());
  if (target) TargetPosition = *target;
  return target.has_value();
}

bool BallBossKunai1::ShouldRemove() const { return OutsideBallSeekerBox(object().position()); }

void BallBossKunai1::OnTriggerEnter(cp::Object& other) {
  if (other.CompareTag("Sphere")) Remove();
}

// The edges count as outside: x = 3.0 is out, 2.99 is in. z plays no part.
bool OutsideBallSeekerBox(const cp::Vec3& p) { return p.x >= 3.0f || p.y >= 4.0f || p.x <= -3.0f || p.y <= -4.0f; }

// Returns a copy of a position, so a seeker flies to where the ball was and does not follow it
// along the chain.
std::optional<cp::Vec3> ChooseBallTarget(cp::Random& random) {
  std::vector<cp::Vec3> candidates;
  if (MainController* main = MainController::instance) {
    const auto& chains = main->sphereControllers;
    std::size_t n = 0;
    if (!chains.empty() && chains[0]) n = chains[0]->spheres.size();
    if (chains.size() > 1 && chains[1]) n = std::max(n, chains[1]->spheres.size());
    // Chains of 3 and 1 balls give A0, B0, A1, A2. Empty slots are skipped, so an entry's index
    // depends on what is present.
    for (std::size_t k = 0; k < n; ++k)
      for (const SphereController* chain : chains)
        if (chain && chain->spheres.size() > k && chain->spheres[k]) candidates.push_back(chain->spheres[k]->position());
  }
  // Drawn before the count is looked at, so each call uses up this roll even when there are no
  // balls.
  const int roll = random.Range(0, 10);
  const int count = static_cast<int>(candidates.size());
  // Range leaves out its upper bound, so this picks 4 or 5, and six candidates are needed for
  // entry 5 to exist. With six candidates and a roll of 7 the choice falls through to entries 0 to
  // 4.
  if (roll <= 5 && count >= 6) return candidates[static_cast<std::size_t>(random.Range(4, 6))];
  if (count == 2) return candidates[0];
  if (count >= 2) return candidates[static_cast<std::size_t>(random.Range(0, count - 1))];
  if (count == 1) return candidates[0];
  return std::nullopt;
}

// --- the single behaviours ---

void MoveNgang::Start() {
  // With no ball to aim at it waits where it is until a ball touches it.
  position = ChooseBallTarget(scene().random()).value_or(object().position());
  ready_ = true;
}

void MoveNgang::Update() {
  if (!ready_ || removing()) return;
  cp::Object& o = object();
  o.SetPosition(cp::MoveTowards(o.position(), position, 2.0f * scene().deltaTime()));
  if (OutsideBallSeekerBox(o.position())) Remove();
}

void MoveNgang::OnTriggerEnter(cp::Object& other) {
  if (other.CompareTag("Sphere")) Remove();
}

void MoveDown::Start() {
  if (const auto cannon = CannonPosition()) {
    // Kept only for the explosion's place; the fall itself does not aim at the cannon.
    x = cannon->x;
    y = cannon->y;
    z = cannon->z;
  }
}

void MoveDown::Update() {
  if (removing()) return;
  // A step queued HOLD seconds ago falls due now (one per frame once the first is due).
  if (queued_ >= cp::SecondsToTicks(HOLD)) {
    cp::Object& o = object();
    o.SetPosition(o.position() + o.rotation() * cp::Vec3(0.0f, -1.0f, 0.0f) * (FALL_SPEED * scene().deltaTime()));
  }
  ++queued_;
}

void MoveDown::OnTriggerEnter(cp::Object& other) {
  if (!other.CompareTag("Cannon") || removing()) return;
  Remove();
  if (MonoUtils::instance) LeaveEffect(scene(), MonoUtils::instance->bombExplosion, cp::Vec3(x, y, -2.0f), 1.0);
}

void Fireer::Update() {
  cp::Object* f = fire.get();
  const auto cannon = CannonPosition();
  if (!f || !cannon) return;
  // Writes only when the heights differ; x is kept and z is set to 0.
  if (f->position().y != cannon->y) f->SetPosition(cp::Vec3(f->position().x, cannon->y, 0.0f));
}

void PathedProjectile::Update() {
  cp::Object* target = destination.get();
  if (!target || removing()) return;
  cp::Object& o = object();
  o.SetPosition(cp::MoveTowards(o.position(), target->position(), speed * scene().deltaTime()));
  // Compares squares: 0.0001 is 0.01 squared. The target is read anew each frame, so a moving
  // destination is followed.
  if (cp::SqrDistance(o.position(), target->position()) <= 0.0001f) Remove();
}

void PathedProjectileSpawner::Update() {
  nextShotInSeconds -= scene().deltaTime();
  // Float noise left over from whole frames is not time still to wait (1.5 s is 90 frames, not 91).
  if (nextShotInSeconds > 1e-4f) return;
  // Reset before the template is checked, so a missing template skips the shot but keeps the
  // rhythm.
  nextShotInSeconds = fireRate;
  cp::Scene& s = scene();
  if (Projectile.empty() || !s.HasTemplate(Projectile)) return;
  cp::Object& shot = s.Instantiate(Projectile, object().position(), object().rotation());
  if (auto* p = shot.Get<PathedProjectile>(); p && destination) p->Initalize(*destination, speed);
}
