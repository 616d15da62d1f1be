#pragma once
// The player's cannon. It holds two balls (the current one, fired next, and the next one), fires
// the current ball towards the touch point, refills after each shot, swaps the two when the
// cannon is pressed, turns held balls into special balls on request, and replaces held balls
// whose colour has left the board. Place changes wait for a running refill or swap animation:
// the one pending request runs when it ends.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "chain/Records.h"
#include "chain/ShooterType.h"
#include "chain/Sphere.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/tween/TweenManager.h"

namespace cp {
class Camera;
class Object;
class Scene;
class SkeletonAnimation;
struct SkeletonData;
}  // namespace cp
struct Attacks;
class UIEvent;

class BallShooter : public cp::Behaviour {
 public:
  // How the cannon aims; the level's description sets it.
  using Type = ShooterType;
  // One shooter operation, recorded to run when an animation ends.
  using ApplyUpdate = void (BallShooter::*)();

  static BallShooter* instance;
  // The time a refill or a swap takes.
  static constexpr double MOVE_TIME = 0.2;
  // When the cannon first fills its places after it starts.
  static constexpr double FIRST_SPAWN_DELAY = 1.2;

  // Index 0: the current ball (fired next); 1: the next ball.
  std::array<Slot, 2> slots;
  Type type = Type::Rotate;
  cp::Ref<Sphere> flyingBall;
  // Last aiming direction (unit length); held balls turn towards it.
  cp::Vec3 currentDirection{0.0f, 1.0f, 0.0f};
  bool canShoot = true;
  // Shot speed factor (a slowed cannon fires at 0.3).
  float tocBan = 1.0f;
  bool isCannonPointerDown = false;
  bool isReplacing = false;
  bool isExchanging = false;
  ApplyUpdate applyUpdate = nullptr;
  cp::Ref<cp::SkeletonAnimation> skeletonAnimation;
  cp::Ref<UIEvent> uiEvent;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Takes the level's aiming mode and moves the cannon root to the level's cannon place.
  void SetUp(const Attacks& attacks);
  // Fills empty places; with a type, converts held balls of another type (with a count, only the
  // first `count` places).
  void SpawnBalls(std::optional<Sphere::Type> type = std::nullopt, std::optional<int> count = std::nullopt);
  void Shoot(const cp::Vec3& touchPoint);
  void ReplaceBall();
  void OnReplaceBallComplete();
  void ExchangeBalls();
  void UpdateBalls();
  void CreateMultiColors();
  void CreateLaser();
  void CreateArrow();
  void CreateBomb();
  void CreateThunder();
  void CreateFire();
  void CreateUltimate();
  void CreateColor();
  void OnCannonPointerDown();
  void OnCannonPointerUp();

  // Replaces the held balls with balls of these types (none: that place stays), at once, as the
  // places would be filled; a running refill is finished first. For scripts and tests.
  void Hold(std::optional<Sphere::Type> current, std::optional<Sphere::Type> next);

  // The object that moves and turns when firing (this object's parent, or this object).
  cp::Object& cannonRoot() const;
  // The type held in a place, or none.
  std::optional<Sphere::Type> HeldType(int place) const;

  // Plays an animation of the cannon's look once on track 1, then its rest animation looping.
  void PlayOnce(const std::string& baseName);

  // The cannon of a level scene: the root tagged "Cannon" at `position` with its collision
  // volume, touch receiver, status effects, skeletal animation (when data is given) and the two
  // place anchors, and the shooter under it.
  static cp::Object& BuildCannon(cp::Scene& scene, const cp::Vec3& position,
                                 std::shared_ptr<const cp::SkeletonData> skeleton);

  static const char* Name(Type type);

 private:
  void Convert(ApplyUpdate self, Sphere::Type t, std::optional<int> count);
  void RunPendingUpdate();
  void FillPlace(int place, std::optional<Sphere::Type> t);
  cp::Vec3 AnchorPosition(int place) const;
  void RegisterDebug();

  cp::Tween refillTween_;
  cp::Ref<cp::Camera> camera_;
};
