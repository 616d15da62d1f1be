/*
 * Keeps two balls on the cannon, the current one in place 0 and the next in place 1, and fires the
 * current one towards the pointer. Update polls the cannon's press receiver, checks that play
 * allows a shot and calls Shoot, which empties place 0 and starts the refill: the next ball glides
 * forward and a new one is spawned behind it. A press on the cannon itself swaps the two balls.
 * Requests to change the held balls wait in applyUpdate while a refill or swap is moving them.
 */
#include "shooter/BallShooter.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "chain/Attacks.h"
#include "chain/GameState.h"
#include "chain/QuillonUtils.h"
#include "chain/SphereController.h"
#include "level/Cannon.h"
#include "level/Guide.h"
#include "level/MainController.h"
#include "level/MonoUtils.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/input/Input.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "progress/GetCanonData.h"
#include "shell/DialogController.h"
#include "shell/Sound.h"
#include "shooter/UIEvent.h"
#include "util/CUtils.h"
#include "util/Timer.h"

BallShooter* BallShooter::instance = nullptr;

namespace {

using T = Sphere::Type;

// Where the two places sit on the cannon (its local units): the current ball on the barrel, the
// next one on the turret.
const cp::Vec3 ANCHORS[2] = {{0.0f, 0.42f, -0.05f}, {0.0f, -0.12f, -0.05f}};
constexpr float CANNON_RADIUS = 0.45f;

bool DialogShowing() { return DialogController::instance && DialogController::instance->IsDialogShowing(); }

bool InCurrentTypes(T t) {
  for (const SphereType& entry : SphereController::currentTypes)
    if (entry.type == t) return true;
  return false;
}

}  // namespace

// --- set-up ---

void BallShooter::Awake() {
  instance = this;
  for (int i = 0; i < 2; ++i) {
    Slot& slot = slots[static_cast<std::size_t>(i)];
    // A place that already has a transform keeps it; only missing ones are created.
    if (slot.transform) continue;
    cp::Object& anchor = scene().CreateObject(i == 0 ? "Place0" : "Place1", &cannonRoot());
    anchor.SetLocalPosition(ANCHORS[i]);
    slot.transform = &anchor;
  }
}

void BallShooter::Start() {
  if (!uiEvent) uiEvent = cannonRoot().Get<UIEvent>();
  if (!skeletonAnimation) skeletonAnimation = cannonRoot().Get<cp::SkeletonAnimation>();
  if (UIEvent* receiver = uiEvent.get()) {
    // The receiver's callbacks hold a reference rather than a bare pointer, so they do nothing
    // once it no longer resolves to a shooter.
    receiver->onMouseDown.push_back([self = cp::Ref<BallShooter>(this)] {
      if (BallShooter* s = self.get()) s->OnCannonPointerDown();
    });
    receiver->onMouseUp.push_back([self = cp::Ref<BallShooter>(this)] {
      if (BallShooter* s = self.get()) s->OnCannonPointerUp();
    });
  }
  // Until this timer fires both places are empty, and Shoot returns without effect.
  Timer::Schedule(*this, FIRST_SPAWN_DELAY, [this] { SpawnBalls(); });
  RegisterDebug();
}

void BallShooter::OnDestroy() {
  if (instance == this) instance = nullptr;
}

cp::Object& BallShooter::cannonRoot() const {
  // Without a parent the shooter's own object serves as the cannon.
  cp::Object* parent = object().parent();
  return parent ? *parent : object();
}

void BallShooter::SetUp(const Attacks& attacks) {
  type = attacks.shooterType;
  if (attacks.cannonPosition) cannonRoot().SetPosition(*attacks.cannonPosition);
}

cp::Vec3 BallShooter::AnchorPosition(int place) const {
  // The place indexes the slots directly, so it must be 0 or 1.
  const cp::Object* anchor = slots[static_cast<std::size_t>(place)].transform;
  return anchor ? anchor->position() : cannonRoot().position();
}

std::optional<Sphere::Type> BallShooter::HeldType(int place) const {
  const Sphere* b = slots[static_cast<std::size_t>(place)].sphere.get();
  if (!b) return std::nullopt;
  return b->type;
}

// --- places ---

void BallShooter::SpawnBalls(std::optional<Sphere::Type> t, std::optional<int> count) {
  for (int i = 0; i < 2; ++i) {
    Slot& slot = slots[static_cast<std::size_t>(i)];
    Sphere* held = slot.sphere.get();
    // Only a requested type replaces a held ball, and only one of another type; without a request
    // the loop just fills empty places.
    if (held && t && held->type != *t) {
      held->MyDestroy();
      slot.sphere.reset();
      held = nullptr;
    }
    if (!held) FillPlace(i, t);
    // A count of 1 stops after place 0 and leaves the next ball alone; without a count both places
    // are handled.
    if (count && i + 1 == *count) break;
  }
}

void BallShooter::FillPlace(int place, std::optional<Sphere::Type> t) {
  Sphere* ball = SphereController::Spawn(t);
  // When no ball could be spawned the place stays empty, which the other methods allow for.
  if (!ball) return;
  ball->SetPosition(AnchorPosition(place));
  // As a child of the cannon the ball follows when Shoot turns or moves it.
  ball->object().SetParent(&cannonRoot(), true);
  ball->status = Sphere::Status::Preparing;
  slots[static_cast<std::size_t>(place)].sphere = ball;
}

void BallShooter::ReplaceBall() {
  // Raised before anything moves, so that UpdateBalls and Convert defer their work until the
  // refill has finished.
  isReplacing = true;
  Sphere* next = slots[1].sphere.get();
  // With nothing to glide forward the refill completes at once, and SpawnBalls tries to fill both
  // places.
  if (!next) {
    OnReplaceBallComplete();
    return;
  }
  cp::TweenManager& tweens = scene().tweens();
  tweens.KillTweensOf(next->object());
  refillTween_ = tweens.MoveTo(next->object(), AnchorPosition(0), MOVE_TIME);
  refillTween_.OnComplete([this] { OnReplaceBallComplete(); });
}

void BallShooter::OnReplaceBallComplete() {
  // Place 1 must be handed over and cleared before SpawnBalls, which fills only empty places.
  slots[0].sphere = slots[1].sphere;
  slots[1].sphere.reset();
  SpawnBalls();
  // The flag has to drop before the pending request runs, or that request would see it and defer
  // itself again.
  isReplacing = false;
  RunPendingUpdate();
}

void BallShooter::ExchangeBalls() {
  Sphere* current = slots[0].sphere.get();
  Sphere* next = slots[1].sphere.get();
  // A swap needs both balls, so a press during the refill after a shot changes nothing, as place 0
  // is then empty.
  if (!current || !next) return;
  isExchanging = true;
  cp::TweenManager& tweens = scene().tweens();
  tweens.KillTweensOf(next->object());
  tweens.KillTweensOf(current->object());
  tweens.MoveTo(next->object(), AnchorPosition(0), MOVE_TIME);
  tweens.MoveTo(current->object(), AnchorPosition(1), MOVE_TIME);
  // The slots swap at once while the balls are still gliding, so a shot during the glide fires the
  // ball that is arriving.
  std::swap(slots[0].sphere, slots[1].sphere);
  // The timer lasts as long as the two moves, and then lets a deferred request through.
  Timer::Schedule(*this, MOVE_TIME, [this] {
    isExchanging = false;
    RunPendingUpdate();
  });
}

void BallShooter::RunPendingUpdate() {
  if (applyUpdate) (this->*applyUpdate)();
}

void BallShooter::UpdateBalls() {
  // Records itself first, so an early return leaves it pending and RunPendingUpdate calls it again
  // from the start. There is a single pending entry, so a newer request replaces an older one.
  applyUpdate = &BallShooter::UpdateBalls;
  if (isReplacing || isExchanging) return;
  for (Slot& slot : slots) {
    Sphere* held = slot.sphere.get();
    // Special balls stay whatever the current types are; an ordinary ball is dropped once its type
    // is no longer among them.
    if (!held || Quillon::Utils::IsSpecialBall(*held) || InCurrentTypes(held->type)) continue;
    held->MyDestroy();
    slot.sphere.reset();
  }
  SpawnBalls();
  applyUpdate = nullptr;
}

void BallShooter::Convert(ApplyUpdate self, Sphere::Type t, std::optional<int> count) {
  // The caller passes its own member function, so a deferred request reruns with the same type and
  // count.
  applyUpdate = self;
  if (isReplacing || isExchanging) return;
  Timer::Schedule(*this, 0.0, [this, t, count] {
    SpawnBalls(t, count);
    applyUpdate = nullptr;
    GameState::EndFlying();
  });
}

// Multi-colour and laser pass no count and convert both places; the others convert only the
// current ball.
void BallShooter::CreateMultiColors() { Convert(&BallShooter::CreateMultiColors, T::MultiColor, std::nullopt); }
void BallShooter::CreateLaser() { Convert(&BallShooter::CreateLaser, T::Laser, std::nullopt); }
void BallShooter::CreateArrow() { Convert(&BallShooter::CreateArrow, T::Arrow, 1); }
void BallShooter::CreateBomb() { Convert(&BallShooter::CreateBomb, T::Bomb, 1); }
void BallShooter::CreateThunder() { Convert(&BallShooter::CreateThunder, T::Thunder, 1); }
void BallShooter::CreateFire() { Convert(&BallShooter::CreateFire, T::Fire, 1); }
void BallShooter::CreateUltimate() { Convert(&BallShooter::CreateUltimate, T::Ultimate, 1); }
void BallShooter::CreateColor() { Convert(&BallShooter::CreateColor, T::Color, 1); }

void BallShooter::Hold(std::optional<Sphere::Type> current, std::optional<Sphere::Type> next) {
  // A refill under way must end first, because its completion handler copies place 1 into place 0
  // and would overwrite the ball put there.
  if (isReplacing && refillTween_.IsActive()) refillTween_.Kill(true);
  const std::optional<Sphere::Type> wanted[2] = {current, next};
  for (int i = 0; i < 2; ++i) {
    if (!wanted[i]) continue;
    Slot& slot = slots[static_cast<std::size_t>(i)];
    // Unlike SpawnBalls, this replaces the held ball even when it already has the wanted type; a
    // place with no wanted type is left alone.
    if (Sphere* held = slot.sphere.get()) {
      scene().tweens().KillTweensOf(held->object());
      held->MyDestroy();
      slot.sphere.reset();
    }
    FillPlace(i, wanted[i]);
  }
}

// --- the press on the cannon ---

void BallShooter::OnCannonPointerDown() {
  // While this is set Update does not shoot, so pressing the cannon swaps the balls without firing
  // one.
  isCannonPointerDown = true;
  ExchangeBalls();
  if (GuideController* guides = GuideController::instance; guides && guides->IsShowing(Guide::Type::SwitchBalls))
    guides->Done(Guide::Type::SwitchBalls);
}

void BallShooter::OnCannonPointerUp() { isCannonPointerDown = false; }

// --- firing ---

void BallShooter::PlayOnce(const std::string& baseName) {
  cp::SkeletonAnimation* skel = skeletonAnimation.get();
  if (!skel) return;
  const std::string look = std::to_string(GetCanonData::i);
  // The look number is the animation's suffix: with 2, "ban2" plays once and the looping "idle2"
  // is queued after it.
  skel->SetAnimation(1, baseName + look, false);
  skel->AddAnimation(1, "idle" + look, true, 0.0f);
}

void BallShooter::Shoot(const cp::Vec3& touchPoint) {
  Sphere* ball = slots[0].sphere.get();
  // Place 0 is empty during a refill, so this check also spaces out the shots.
  if (!ball || !GameState::IsNormal() || !canShoot) return;
  cp::Object& root = cannonRoot();
  if (type == Type::Rotate) {
    cp::Vec3 d = touchPoint - root.position();
    // Dropping the depth keeps the direction in the plane, so its length depends on x and y alone.
    d.z = 0.0f;
    const float len = glm::length(d);
    // A touch exactly on the cannon gives no direction.
    if (len < 1e-5f) return;
    d /= len;
    flyingBall = ball;
    currentDirection = d;
    ball->flyingDirection = d * tocBan;
    // Angle 0 points up: a direction of (0, 1) gives no turn, and (1, 0) gives -90 degrees, a
    // clockwise turn to the right.
    root.SetRotation(cp::RotationZ(std::atan2(-d.x, d.y) * cp::RAD2DEG));
    PlayOnce("ban");
  } else {
    flyingBall = ball;
    PlayOnce("ban");
    const cp::Vec3 at = root.position();
    // Here the cannon slides under the touch, keeping its height, and the ball goes straight up.
    root.SetPosition({touchPoint.x, at.y, at.z});
    ball->flyingDirection = cp::Vec3(0.0f, 1.0f, 0.0f) * tocBan;
    spdlog::debug("{}", tocBan);
  }
  // A ball still gliding from a swap leaves from where it is now.
  scene().tweens().KillTweensOf(ball->object());
  ball->Fly();
  // The place must be emptied before ReplaceBall, which may complete immediately and put a new
  // ball there.
  slots[0].sphere.reset();
  ReplaceBall();
  if (MainController::instance) MainController::instance->OnCannonShoot();
  if (Sound::instance) Sound::instance->Play(Sound::Others::Shoot, 0.5f);
}

void BallShooter::Update() {
  // Polled ahead of the tests below, so that a press it reports on the cannon blocks the shot in
  // this same update.
  if (UIEvent* receiver = uiEvent.get()) receiver->Poll();
  const cp::Input& in = scene().input();
  // This tests for a held pointer, not a fresh press, so holding it keeps firing as each refill
  // ends.
  if (!in.pointerHeld() || isCannonPointerDown) return;
  if (CUtils::IsPointerOverUIObject(scene()) || DialogShowing()) return;
  if (MainController::instance && MainController::instance->status != MainController::Status::Playing) return;
  if (MonoUtils::instance && MonoUtils::instance->numDroppingBomb != 0) return;
  if (!camera_) camera_ = scene().mainCamera();
  Shoot(UIEvent::PointerWorld(scene(), camera_.get()));
}

// --- the cannon object ---

cp::Object& BallShooter::BuildCannon(cp::Scene& scene, const cp::Vec3& position,
                                     std::shared_ptr<const cp::SkeletonData> skeleton) {
  cp::Object& cannon = scene.CreateObject("Cannon");
  cannon.SetTag("Cannon");
  cannon.SetPosition(position);
  cp::TriggerVolume::AddSphere(cannon, CANNON_RADIUS);
  if (skeleton) cannon.Add<cp::SkeletonAnimation>(std::move(skeleton));
  cannon.Add<UIEvent>();
  // The shooter is a child because cannonRoot takes its parent, where Start looks for the press
  // receiver and the skeleton. Without a skeleton the cannon still fires, and PlayOnce does
  // nothing.
  scene.CreateObject("BallShooter", &cannon).Add<BallShooter>();
  cannon.Add<Cannon>();
  return cannon;
}

const char* BallShooter::Name(Type t) {
  switch (t) {
    case Type::Rotate: return "Rotate";
    case Type::Up: return "Up";
    case Type::Down: return "Down";
  }
  return "Rotate";
}
