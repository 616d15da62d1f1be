#pragma once
// One ball: held by the cannon, in flight, or rolling on a path as part of a chain. Balls of a
// path are listed by their chain controller front (nearest the hole) to back; balls that touch
// are linked leader (in front) and follower (behind). Only the front ball of a linked run (a
// section head) moves by itself; every other ball keeps one spacing behind its leader.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/TurnSource.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp {
class Object;
}
class SphereController;
struct PathGeometry;
struct PathStep;

class Sphere : public cp::Behaviour, public cp::TurnSource {
 public:
  // The numbers are fixed: they index colour tables and templates.
  enum class Type : std::int32_t {
    Sphere1 = 0, Sphere2 = 1, Sphere3 = 2, Sphere4 = 3, Sphere5 = 4, Sphere6 = 5,
    Pusher = 6, MultiColor = 7, Bomb = 8, WillExplode = 9, Trace = 10, Color = 11, Hidden = 12,
    Black = 13, Fire = 14, Ultimate = 15, Ghost = 16, Thunder = 17, BombTime = 18, Laser = 19,
    Arrow = 20, Stone = 21,
  };
  static constexpr int TYPE_COUNT = 22;

  enum class Status : std::int32_t { Preparing = 0, Joining = 1, Moving = 2, Flying = 3, Exploding = 4, Destroyed = 5 };

  static constexpr float RADIUS = 0.26f;
  static constexpr float FLYING_SPEED = 12.0f;
  static constexpr float REVERSE_SPEED = 5.0f;
  static constexpr float BACKWARD_SPEED = 2.5f;
  static constexpr float PUSH_SPEED = 3.5f;
  static constexpr float REPLACE_SPEED = 3.4f;
  static constexpr float JOIN_TIME = 0.06f;
  static constexpr float SLOWDOWN_TIME_LONG = 5.0f;
  static constexpr float SLOWDOWN_TIME_SHORT = 3.0f;
  // Balls of a section are two radii apart along the path.
  static constexpr float SPACING = 2.0f * RADIUS;
  // Room for a new section at the entrance (four radii).
  static constexpr float ENTRANCE_ROOM = 4.0f * RADIUS;
  // The gap at which a ball joining between two balls has room.
  static constexpr float JOIN_GAP = SPACING * 1.95f;
  // Entry speed of a wave's front ball before it eases to the level's speed.
  static constexpr float ENTRY_SPEED = 4.0f;

  // Counters that link ball events to bosses.
  static int a;
  static int c;

  // --- fields ---
  cp::Vec3 rotateAxis{0.0f};
  cp::Vec3 velocity{0.0f};
  double beginJointTime = 0.0;
  bool pushing = false;
  bool pendingEndReplacingPusher = false;
  bool isPausing = false;
  bool needBackwarding = false;
  bool isFallingHole = false;
  cp::Ref<Sphere> touchedPusher;
  float speedBeforeBackwarding = 0.0f;
  float speedBeforePushing = 0.0f;
  int direction = 1;
  cp::Ref<cp::Object> shadow;
  cp::Ref<cp::Object> iceCover;
  int x = 0;
  int y = 0;
  Status status = Status::Moving;
  Type type = Type::Sphere1;
  float speed = 0.0f;
  int pathIndex = 0;
  cp::Vec3 flyingDirection{0.0f};
  cp::Ref<Sphere> jointLeader;
  cp::Ref<Sphere> jointFollower;
  cp::Ref<SphereController> controller;
  bool isBackwarding = false;
  bool replacingPusher = false;
  bool pendingReplacingPusher = false;
  bool willExplode = false;
  int colorIndex = 0;
  Type hiddenType = Type::Sphere1;
  int iceLayer = 0;
  std::optional<float> tweeningTo;
  std::vector<std::function<void(Sphere&)>> onDestroyed;

  // --- links: setting a leader makes this ball its follower; clearing clears this side only ---
  Sphere* leader() const { return leader_.get(); }
  Sphere* follower() const { return follower_.get(); }
  void SetLeader(Sphere* ball);
  void SetFollower(Sphere* ball);
  bool isHeader() const { return leader() == nullptr; }
  // The leader unless it is hidden; the follower unless it is hidden or a pusher.
  Sphere* newLeader() const;
  Sphere* newFollower() const;

  // The controller's list of balls (the controller must exist).
  std::vector<Sphere*>& spheres() const;
  // The waypoints of this ball's path, or none without a controller or paths.
  const std::vector<cp::Vec3>* waypoints() const;
  cp::Vec3 destination() const;

  // --- world position of the ball (cheap for balls under an untransformed controller) ---
  cp::Vec3 position() const;
  void SetPosition(const cp::Vec3& world);

  // --- operations ---
  void Init(SphereController& owner);
  void Move() { status = Status::Moving; }
  void Fly();
  void BeginJoining();
  void SetSpeedAtOnce(float s);
  void SetSpeed(float s);
  void ChangeSpeedValue(float from, float to, float time);
  void CopyArgs(const Sphere& ball);
  void BeginBackwarding();
  void EndBackwarding();
  void PushHeadToJoin();
  void OnCut();
  void BeginReplacingPusher(Sphere& pusher);
  void EndReplacingPusher();
  Sphere* GetHead() { return GetHead(this); }
  static Sphere* GetHead(Sphere* ball);
  Sphere* GetTail() { return GetTail(this); }
  static Sphere* GetTail(Sphere* ball);
  // Neighbours in the list: the ball ahead (index − 1) and behind (index + 1), or none.
  Sphere* GetNext() const;
  Sphere* GetNext(int i) const;
  Sphere* GetPrevious() const;
  Sphere* GetPrevious(int i) const;
  int IndexInList() const;
  // The point `distance` along the path from the marker ball (side −1: towards the entrance).
  std::optional<cp::Vec3> GetPosition(const Sphere& marker, int side, float distance, int& outPathIndex) const;
  // Path distance from a to b ahead of it.
  static float GetDistance(const Sphere& a, const Sphere& b);
  float DistanceToIndex() const;
  float GetDistanceToEnd() const;
  float GetRemainingTime() const;
  // Moves a head along the path; false when it fell into the hole.
  bool UpdateLeaderPosition(float s);
  // The chain's per-frame step of the ball, and the late step after the whole pass.
  void MyUpdate();
  // What a controller's pass looks up once for all its balls: the controller, its object, its
  // path, and whether balls directly under it have world coordinates as local ones.
  struct StepContext {
    const SphereController* controller = nullptr;
    const cp::Object* home = nullptr;
    const std::vector<cp::Vec3>* waypoints = nullptr;
    const PathGeometry* geometry = nullptr;
    int count = 0;  // waypoints
    bool flat = false;
    float deltaTime = 0.0f;
    // The tables of the path, for placing and moving balls (set when flat).
    const cp::Vec3* point = nullptr;
    const float* segmentLength = nullptr;
    const PathStep* steps = nullptr;
    // The number of this pass (never 0), and where the pass lists the balls it visits but leaves
    // their own step to (see OwnStep).
    std::uint32_t pass = 0;
    std::vector<Sphere*>* unstepped = nullptr;
  };
  static StepContext StepOf(const SphereController& ctl);
  // A controller's pass over its balls, front to back: MyUpdate of each, with the lookups of
  // `step` reused. The count is read again each time (a ball removed makes the next one skip).
  // True when the list changed during the pass (balls may then have been skipped).
  static bool StepAll(const std::vector<Sphere*>& balls, const StepContext& step);
  // MyUpdate of a Moving head under the untransformed controller, within the pass.
  void StepHead(const StepContext& step);
  void MyLateUpdate();
  // The per-frame work of a listed ball past the chain step (its shadow and ice cover where the
  // step did not place them, a joining ball's turn), run by its controller after the pass: once a
  // pass, and only where the frame loop would have run Update (started, active, not destroyed).
  void OwnStep(std::uint32_t pass);
  // The ball is in a controller's list from now on: the controller runs its own step, and the frame
  // loop stops calling its Update.
  void OnListed() { listed_ = true; }
  void UpdateShadow();
  void UpdateIceCover();
  // Rolling on the path; a pusher turns to face its way instead.
  virtual void UpdateRotation(float s);
  // Rolling while held or flying.
  void UpdateRotation(const cp::Vec3& travel, float s);

  // --- removal ---
  void MyDestroy();
  void OnRemove();
  void Explode();

  // --- matching (chain/Matching.cpp) ---
  // The linked run of this ball's colour (or of balls marked to explode), front to back.
  std::vector<Sphere*> GetTheSames();
  // The longest run a multicolour ball makes with its neighbours, or none.
  std::optional<std::vector<Sphere*>> GetTheSamesOfMultiColor();
  // Up to `radius` linked balls in front, this ball, up to `radius` behind (stones end the walk).
  std::vector<Sphere*> GetAroundSpheres(int radius);
  void BreakIce();

  // --- contacts (chain/SphereContacts.cpp) ---
  // Looks up the other object's tag in the contact table (chain/SphereContacts.h).
  void OnTriggerEnter(cp::Object& other) override;
  // The contact row for another chain ball: a fired ball hitting the chain, a joining ball finding
  // its neighbours, a section's head reaching the section in front.
  void TouchBall(cp::Object& other);
  void OnTriggerExit(cp::Object& other) override;

  // --- engine hooks ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The roll on the path since it was last worked into the object's rotation (drawing only).
  cp::Quat PendingTurn() const override;

  static const char* Name(Type t);
  static const char* Name(Status s);

 protected:
  const PathGeometry* geometry() const;
  // Turns the ball by Euler angles (degrees) about the world axes.
  void RollBy(const cp::Vec3& euler);
  // Rolling on the path (UpdateRotation's own work), given the path.
  void RollAlong(const std::vector<cp::Vec3>* waypoints, const PathGeometry* g);
  void CreateDecorations();

 private:
  void KillSpeedTween();

  cp::Ref<Sphere> leader_;
  cp::Ref<Sphere> follower_;
  // The pass in which the ball's per-frame work was done: the chain step placed the ball and its
  // shadow and there was no ice cover to follow, or OwnStep ran. Any other value: not yet.
  std::uint32_t steppedAt_ = 0;
  bool listed_ = false;
  std::uint64_t speedTween_ = 0;
  bool speedTweening_ = false;
  bool removing_ = false;
  // RollBy's last turn, kept while the same one comes again.
  cp::Vec3 rollKey_{0.0f};
  cp::Quat rollDelta_{1.0f, 0.0f, 0.0f, 0.0f};
  // The roll on the path is not turned into a rotation every frame: a ball rolls ROLL_FACTOR
  // degrees about rotateAxis per unit it goes along its path, so the roll since the segment or the
  // direction last changed follows from how far it has gone since (rollFrom_, its distance to the
  // hole then). Drawing adds it (PendingTurn); a change of segment or direction works it into the
  // object's rotation and starts again.
  // rollIndex_: the segment the roll started on, −1 while there is none.
  const PathGeometry* rollPath_ = nullptr;
  int rollIndex_ = -1;
  int rollDirection_ = 0;
  float rollFrom_ = 0.0f;
  void TakeRollAxis(const std::vector<cp::Vec3>& waypoints, const PathGeometry& g, int ahead);
  // Starts the roll on a new segment or in a new direction, the roll so far worked in.
  void StartRoll(const std::vector<cp::Vec3>* waypoints, const PathGeometry* g);
  // StartRoll for a ball on segment pathIndex (0 <= pathIndex < waypoints) whose local coordinates
  // are world coordinates, standing at `at`.
  void StartRollAt(const std::vector<cp::Vec3>& waypoints, const PathGeometry& g, const cp::Vec3& at);
  // Works the roll so far into the object's rotation and stops it.
  void FoldRoll();
  // The ball's own step past what the chain step did for it.
  void UpdateOwn();
};
