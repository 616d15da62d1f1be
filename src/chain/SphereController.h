#pragma once
// The chain of one path: spawns the level's waves at the entrance, chooses their colours, keeps
// the live colours the cannon draws from, runs its balls' per-frame steps front to back, carries
// out the pause and backward boosters, and notices when its path is cleared.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chain/Attacks.h"
#include "chain/ChainEvents.h"
#include "chain/Records.h"
#include "chain/Sphere.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"

namespace cp {
class Random;
class Scene;
}
struct PathGeometry;

class SphereController : public cp::Behaviour {
 public:
  // --- per controller ---
  std::vector<Sphere*> spheres;
  int index = 0;
  double endSlowDownTime = 0.0;
  int x = 0;
  std::vector<Sphere*> listPushers;
  std::vector<Sphere*> listStones;
  std::vector<Sphere*> listMultiColors;
  float defaultSpeed = 0.5f;
  bool completeSpawning = false;
  std::vector<Sphere*> lateUpdateSpheres;
  // Set by each chain step: this object stands untransformed at the origin, so its balls' local
  // coordinates are world coordinates (the step then skips the hierarchy).
  bool untransformed = false;

  // --- shared by every controller; set back at every level start (level/LevelState) ---
  static int lastSphere;
  static int sameSpheres;
  static int ballColor;
  static std::vector<SphereType> currentTypes;
  static Attacks attacks;
  static SphereController* instance;
  static double endPausedTime;
  static double beginDelayTime;
  static bool isPausing;
  static int a;
  // Where the chain reports to the level (none: nobody is told).
  static ChainEvents* events;

  // --- engine hooks ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetUp();
  Sphere* Spawn(bool isLeader, std::optional<Sphere::Type> type);
  // A new ball of a type (none: a live colour), not yet on a path.
  static Sphere* Spawn(std::optional<Sphere::Type> type);
  Sphere* SpawnRandom();
  // The random colour rule: a colour index a step away from the previous one.
  static int GetNormalRandom();
  // Picks n distinct entries of `values`, removing them from it.
  static std::vector<int> GetRandomValues(std::vector<int>& values, int n);
  void Insert(Sphere& ball, int i);
  static void Add2ListTypes(Sphere::Type t);
  static void RemoveFromListTypes(Sphere::Type t);
  static void ChangeSphereType(Sphere& ball, Sphere::Type t);
  void OnSphereDestroyed(Sphere& ball);
  void GiveComplimentOnComplete(Sphere& ball);
  // Straight distance from the entrance to the last ball (the list must not be empty).
  float DistanceToLast() const;
  // The last ball of the list is a fired ball still gliding into its place.
  bool TailJoining() const;
  float GetSlowDownTime() const;
  // Path distance from the front ball's segment start to the hole, to two decimals (the list must
  // not be empty).
  float KhoangCachLo() const;
  static void Pause();
  static void Backward();
  static void BackwardAds();
  void EndBackwarding();
  // The point `distance` along the path from a marker on segment `pathMarker` (side −1: towards
  // the entrance), and the segment that holds it.
  std::optional<cp::Vec3> GetPosition(const cp::Vec3& marker, int pathMarker, int side, float distance,
                                      int& pathIndex) const;

  // Takes a ball that went some other way than MyDestroy off every list, without completion.
  void Unlist(Sphere& ball);

  // --- matching and gaps (chain/Matching.cpp) ---
  // A match test around a ball that has just joined or rejoined: explodes a run of `minimum` or
  // more, pays pusher bonuses and closes the gaps.
  void OnListSpheresChanged(Sphere& ball, int minimum);
  // Stops or rolls back every section that has a gap behind it.
  void ArrangeSpheres(bool isExploding);
  void Reverse(Sphere& ball, bool isExploding);
  void Stop(Sphere& ball);
  void DoReverse(Sphere& ball);
  void RevealHiddenSphere(Sphere* ball);
  void BreakIceSphere(Sphere* ball);
  void OnBombTouchSphere(Sphere& ball);
  void OnFireTouchSphere(Sphere& ball);

  // The waypoints of this path (empty without paths) and their segment tables (none without).
  const std::vector<cp::Vec3>& waypoints() const;
  const PathGeometry* geometry() const;
  // Whether this path has reported its completion.
  bool reportedComplete() const { return reportedComplete_; }

  // Reads one ball-list token: its type (none: the random colour rule) and its ice count.
  struct Token {
    std::optional<Sphere::Type> type;
    int iceLayer = 0;
  };
  static Token ReadToken(const std::string& token, cp::Random& random);
  // Splits a trimmed list at every white-space character (two in a row give an empty token).
  static std::vector<std::string> SplitTokens(const std::string& listBalls);

  static cp::Random& Rng();

 private:
  cp::Routine SpawnSchedule();
  cp::Routine GiveBonus(std::vector<cp::Vec3> positions);
  static void ScheduleOnLevel(double delay, std::function<void()> task);
  void RegisterDumps();
  // Sets rolling towards the hole the balls left standing once every wave is in, when none of
  // them is one a shot can clear.
  void RollOnWhatNoShotClears();

  bool reportedComplete_ = false;
  cp::Ref<Sphere> trace_;
  // The balls this frame's pass visited without doing their per-frame work (kept to reuse its
  // room), and the number of the last pass of any controller.
  std::vector<Sphere*> unstepped_;
  static std::uint32_t passes_;

 public:
  // The trace ball running this path, while it runs.
  Sphere* trace() const { return trace_.get(); }
};
