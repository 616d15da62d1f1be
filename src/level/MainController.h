#pragma once
// Runs one level from start to end. For now: creates the chain controllers, counts completed paths
// and balls in the holes, and ends the level as won or lost. Dialogs, music, guides, score and
// stars join it later.
#include <vector>

#include "chain/Attacks.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace cp {
class Object;
}
class Sphere;
class SphereController;

class MainController : public cp::Behaviour {
 public:
  enum class Status { Playing = 0, Completed = 1 };

  static MainController* instance;
  // 1 once the second-chance period has run out; lives for the whole run.
  static int overnomore;

  // Receives one chain controller per path.
  cp::Object* sphereControllersObject = nullptr;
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
  // End-of-path bonus points given so far (the compliment display comes later).
  int numBonusCompliments = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnCompletePath(int pathIndex);
  void SetCompleteTime(double t);
  void IncreaseFallingHole();
  void OnPreComplete();
  void OnComplete();
  // A bonus marker of `amount` points at a path position.
  void GiveCompliment(const cp::Vec3& position, int amount);
  // The combo compliment after a run of balls exploded (balls in chain order).
  void GiveCompliment(const std::vector<Sphere*>& explodedBalls);
  // May place an item where a run of balls exploded (balls in chain order).
  void SpawnRandomItem(const std::vector<Sphere*>& explodedBalls);

  static const char* Name(Status s) { return s == Status::Playing ? "Playing" : "Completed"; }

 private:
  void RegisterDumps();
  // The outcome decided by the first OnComplete ("won" or "lost"); a path cleared afterwards may
  // still set isWin, but it no longer changes the result.
  const char* result_ = "running";
};
