#pragma once
// Runs one level from start to end: reads the level to play, creates the chain controllers,
// shows the level's guide and starts its music; during play counts completed paths and balls in
// the holes, keeps the shot bookkeeping for the combo compliments and gives them; at the end shows
// the completion dialog and keeps the stars and the frontier.
#include <vector>

#include "chain/Attacks.h"
#include "chain/ChainEvents.h"
#include "platform/core/Math.h"
#include "shell/BaseController.h"

namespace cp {
class Object;
}
class Sphere;
class SphereController;
class CProgress;
class Compliment;
class SpawnAndMoveObjects;

class MainController : public BaseController, public ChainEvents {
 public:
  enum class Status { Playing = 0, Completed = 1 };

  static MainController* instance;
  // 1 once the second-chance period has run out; set back to 0 at every level start (LevelState).
  static int overnomore;

  // Receives one chain controller per path.
  cp::Object* sphereControllersObject = nullptr;
  CProgress* progress = nullptr;
  Compliment* compliment = nullptr;
  std::vector<SphereController*> sphereControllers;
  int numPaths = 0;
  bool isWin = false;
  double lastShootTime = -1.0;
  double lastSuccessShootTime = -2.0;
  Status status = Status::Playing;
  // The loaded level description (given before the first frame).
  Attacks attacks;
  int numCompletePaths = 0;
  int numBallFallHoles = 0;
  int numContinuousExplode = 0;
  double conut = 0.0;
  int numItems = 0;
  double lastItemTime = 0.0;
  int level = 0;
  int numStars = 0;
  // Earliest game time at which the end of a cleared level may be shown.
  double completeTime = 0.0;
  // Bonus displays given so far, and the last combo compliment's bonus.
  int numBonusCompliments = 0;
  int lastComboBonus = 0;
  // Items dropped by the fifth explosion of a combo.
  int numComplimentItems = 0;

  static constexpr double SECOND_CHANCE_PERIOD = 2.0;
  static constexpr double MUSIC_DELAY = 1.0;
  static constexpr double ITEM_LIFETIME = 8.0;
  // A bonus reaches the score this many world units per second after it was given.
  static constexpr float BONUS_SPEED = 7.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // Back from the background in the middle of play: the pause dialog waits for the player.
  void OnApplicationPause(bool paused) override;

  // What the chain reports (installed as the chain's events while this level runs).
  void OnRunExploded(const std::vector<Sphere*>& balls) override {
    GiveCompliment(balls);
    SpawnRandomItem(balls);
  }
  void OnBallInHole() override { IncreaseFallingHole(); }
  bool HasEnded() const override { return status == Status::Completed; }
  void OnPathCleared(int index) override { OnCompletePath(index); }
  void OnBonusUntil(double time) override { SetCompleteTime(time); }
  void OnBonus(const cp::Vec3& at, int points) override { GiveCompliment(at, points); }
  void OnScore(int points) override;
  void OnSound(ChainSound sound) override;
  void OnTimeAdded(int seconds) override;
  void OnFirePutOut() override;
  void OnAttacksSet(const Attacks& attacks) override;
  void OnColorsChanged() override;
  void OnThunderItem() override;
  cp::Vec3 AimDirection() const override;
  cp::Scene& LevelScene() override { return scene(); }
  void Schedule(double delay, std::function<void()> task) override;
  int NumPaths() const override { return numPaths; }
  const std::vector<SphereController*>& Chains() const override { return sphereControllers; }
  void OnPlayResumed() override { status = Status::Playing; }

  void OnCompletePath(int pathIndex);
  void SetCompleteTime(double t);
  void IncreaseFallingHole();
  void OnPreComplete();
  void OnComplete();
  void OnCannonShoot();
  // A bonus marker of `amount` points at a path position.
  void GiveCompliment(const cp::Vec3& position, int amount);
  // The combo compliment after a run of balls exploded (balls in chain order).
  void GiveCompliment(const std::vector<Sphere*>& explodedBalls);
  // May place an item where a run of balls exploded (balls in chain order).
  void SpawnRandomItem(const std::vector<Sphere*>& explodedBalls);

  static const char* Name(Status s) { return s == Status::Playing ? "Playing" : "Completed"; }

 private:
  void RegisterDumps();
  void DropComplimentItem();
  SpawnAndMoveObjects* markers_ = nullptr;
  // The outcome decided by the first OnComplete ("won" or "lost"); a path cleared afterwards may
  // still set isWin, but it no longer changes the result.
  const char* result_ = "running";
  // The game time at which the result was decided.
  double endTime_ = 0.0;
  // The score the bar showed when the level ended: the one its stars were read from.
  int endScore_ = 0;
};
