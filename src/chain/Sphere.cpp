#include "chain/Sphere.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "chain/ChainEffects.h"
#include "chain/ChainRegistry.h"
#include "chain/GameState.h"
#include "chain/Paths.h"
#include "chain/Pusher.h"
#include "chain/QuillonUtils.h"
#include "chain/SphereController.h"
#include "platform/core/Clock.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

int Sphere::a = 0;
int Sphere::c = 0;

namespace {

const cp::Vec3 FORWARD(0.0f, 0.0f, 1.0f);
const cp::Vec3 SHADOW_OFFSET(0.07f, -0.07f, 0.0f);
constexpr float ICE_COVER_DEPTH = 0.27f;
constexpr float ROLL_FACTOR = 160.0f;

// Equal up to float noise (relative 1e-6), as speeds set from the same value compare.
bool Approximately(float a, float b) {
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1.121e-44f);
}

// A zero vector for a vector too short to have a direction.
cp::Vec3 SafeNormalize(const cp::Vec3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : cp::Vec3(0.0f);
}

// Balls, shadows and covers live under the chain controller's object, which normally stands at
// the origin: their local coordinates are then world coordinates and the hierarchy need not be
// walked every frame.
bool IsPlainRoot(const cp::Object* p) {
  return p->parent() == nullptr && p->localPosition() == cp::Vec3(0.0f) &&
         p->localRotation() == cp::Quat(1.0f, 0.0f, 0.0f, 0.0f) && p->localScale() == cp::Vec3(1.0f);
}

cp::Vec3 WorldPosition(const cp::Object& o) {
  const cp::Object* p = o.parent();
  return (!p || IsPlainRoot(p)) ? o.localPosition() : o.position();
}

void PlaceAt(cp::Object& o, const cp::Vec3& world) {
  const cp::Object* p = o.parent();
  if (!p || IsPlainRoot(p)) o.SetLocalPosition(world);
  else o.SetPosition(world);
}

void TurnBy(cp::Object& o, const cp::Quat& delta) {
  const cp::Object* p = o.parent();
  if (!p || IsPlainRoot(p)) o.SetLocalRotation(glm::normalize(delta * o.localRotation()));
  else o.SetRotation(glm::normalize(delta * o.rotation()));
}

// The controller of a ball that sits directly under the controller's object while that object
// stands untransformed at the origin (checked once per frame by the chain step): the ball's local
// coordinates are its world coordinates. None otherwise.
const SphereController* FlatController(const Sphere& ball) {
  const SphereController* ctl = ball.controller.get();
  return (ctl && ctl->untransformed && ball.object().parent() == &ctl->object()) ? ctl : nullptr;
}

// The waypoints and segment tables of a controller's path, or none.
struct PathView {
  const std::vector<cp::Vec3>* w = nullptr;
  const PathGeometry* g = nullptr;
};
PathView ViewOf(const SphereController& ctl) {
  const Paths* paths = Paths::instance;
  const int i = ctl.index;
  if (!paths || i < 0 || i >= Paths::MAX_PATHS) return {};
  return {&paths->waypoints[static_cast<std::size_t>(i)], &paths->geometry[static_cast<std::size_t>(i)]};
}

// A follower's place: one spacing behind its leader along the path, the backward search of
// SphereController::GetPosition written out for the chain step. False when there is no such place
// (the leader is less than a spacing into the path). `flat`: both balls' local coordinates are
// world coordinates.
bool PlaceBehind(Sphere& ball, const Sphere& leader, const PathView& path, bool flat) {
  if (!path.w) return false;
  const std::vector<cp::Vec3>& w = *path.w;
  const PathGeometry& g = *path.g;
  const int n = static_cast<int>(w.size());
  int k = leader.pathIndex;
  if (n < 2 || k < 0 || k >= n) return false;
  const cp::Vec3 marker = flat ? leader.object().localPosition() : leader.position();
  float sum = glm::length(w[static_cast<std::size_t>(k)] - marker);
  while (sum < Sphere::SPACING) {
    if (--k < 0) return false;
    sum += g.segmentLength[static_cast<std::size_t>(k)];
  }
  const cp::Vec3 dir = k + 1 < n ? g.segmentDir[static_cast<std::size_t>(k)] : cp::Vec3(0.0f);
  const cp::Vec3 p = w[static_cast<std::size_t>(k)] + dir * (sum - Sphere::SPACING);
  ball.pathIndex = k;
  if (flat) ball.object().SetLocalPosition(p);
  else ball.SetPosition(p);
  return true;
}

// How far a point on segment k (0 <= k < waypoints) lies from the hole along the path: where the
// roll is measured from.
float AlongPath(const std::vector<cp::Vec3>& w, const PathGeometry& g, int k, const cp::Vec3& p) {
  return g.lengthToEnd[static_cast<std::size_t>(k)] - glm::length(p - w[static_cast<std::size_t>(k)]);
}

// Where the cannon aims (up without a cannon).
cp::Vec3 AimDirection() {
  return SphereController::events ? SphereController::events->AimDirection() : cp::Vec3(0, 1, 0);
}

}  // namespace

// --- links ---

void Sphere::SetLeader(Sphere* ball) {
  leader_ = ball;
  if (ball) ball->follower_ = this;
}

void Sphere::SetFollower(Sphere* ball) {
  follower_ = ball;
  if (ball) ball->leader_ = this;
}

Sphere* Sphere::newLeader() const {
  Sphere* l = leader();
  return (l && l->type != Type::Hidden) ? l : nullptr;
}

Sphere* Sphere::newFollower() const {
  Sphere* f = follower();
  return (f && f->type != Type::Hidden && f->type != Type::Pusher) ? f : nullptr;
}

std::vector<Sphere*>& Sphere::spheres() const { return controller->spheres; }

const std::vector<cp::Vec3>* Sphere::waypoints() const {
  if (!controller) return nullptr;
  const auto& w = controller->waypoints();
  return w.empty() ? nullptr : &w;
}

const PathGeometry* Sphere::geometry() const { return controller ? controller->geometry() : nullptr; }

cp::Vec3 Sphere::destination() const {
  const auto* w = waypoints();
  if (!w) return position();
  const int n = static_cast<int>(w->size());
  const int i = std::clamp(direction == 1 ? pathIndex + 1 : pathIndex, 0, n - 1);
  return (*w)[static_cast<std::size_t>(i)];
}

cp::Vec3 Sphere::position() const { return WorldPosition(object()); }

void Sphere::SetPosition(const cp::Vec3& world) { PlaceAt(object(), world); }

// --- operations ---

void Sphere::Init(SphereController& owner) {
  controller = &owner;
  if (const auto* w = waypoints()) SetPosition(w->front());
  pathIndex = 0;
}

void Sphere::Fly() {
  status = Status::Flying;
  GameState::BeginFlying();
  object().SetParent(nullptr, true);
}

void Sphere::BeginJoining() {
  status = Status::Joining;
  GameState::BeginJoining();
}

void Sphere::KillSpeedTween() {
  if (!speedTweening_) return;
  speedTweening_ = false;
  scene().tweens().Kill(speedTween_, false);
}

void Sphere::SetSpeedAtOnce(float s) {
  KillSpeedTween();
  speed = s;
}

void Sphere::SetSpeed(float s) {
  KillSpeedTween();
  if (!pushing && !replacingPusher && tweeningTo) ChangeSpeedValue(s, *tweeningTo, GetRemainingTime());
  else speed = s;
}

void Sphere::ChangeSpeedValue(float from, float to, float time) {
  KillSpeedTween();
  if (from == to || time <= 0.0f) {
    speed = to;
    return;
  }
  speed = from;
  cp::Tween tween = scene().tweens().Value(object(), from, to, time, [this](float v) { speed = v; });
  tween.SetEase(cp::Ease::Linear).OnComplete([this] {
    speedTweening_ = false;
    tweeningTo.reset();
  });
  speedTween_ = tween.id();
  speedTweening_ = true;
}

void Sphere::CopyArgs(const Sphere& ball) {
  speed = ball.speed;
  tweeningTo = ball.tweeningTo;
  direction = ball.direction;
  isPausing = ball.isPausing;
}

void Sphere::BeginBackwarding() {
  isBackwarding = true;
  speedBeforeBackwarding = speed;
  SetSpeedAtOnce(BACKWARD_SPEED);
  direction = -1;
}

void Sphere::EndBackwarding() {
  isBackwarding = false;
  SetSpeed(speedBeforeBackwarding);
  direction = 1;
}

void Sphere::PushHeadToJoin() {
  Sphere* jl = jointLeader.get();
  if (!jl) return;
  Sphere* h = GetHead(jl);
  speedBeforePushing = h->speed;
  h->SetSpeedAtOnce(h->speed + PUSH_SPEED);
  h->pushing = true;
  jl->OnCut();
}

void Sphere::OnCut() {
  if (Sphere* f = follower()) f->leader_.reset();
  follower_.reset();
}

void Sphere::BeginReplacingPusher(Sphere& pusher) {
  pusher.Explode();
  if (controller && IndexInList() != 0 && !GameState::IsReplacingPusher() && isHeader()) {
    SetSpeedAtOnce(speed + REPLACE_SPEED);
    replacingPusher = true;
    GameState::BeginReplacingPusher();
  }
}

void Sphere::EndReplacingPusher() {
  if (replacingPusher) {
    replacingPusher = false;
    GameState::EndReplacingPusher();
  }
  pendingEndReplacingPusher = false;
}

Sphere* Sphere::GetHead(Sphere* ball) {
  while (ball && ball->leader()) ball = ball->leader();
  return ball;
}

Sphere* Sphere::GetTail(Sphere* ball) {
  while (ball && ball->follower()) ball = ball->follower();
  return ball;
}

int Sphere::IndexInList() const {
  if (!controller) return -1;
  const auto& list = controller->spheres;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

Sphere* Sphere::GetNext() const { return GetNext(IndexInList()); }

Sphere* Sphere::GetNext(int i) const {
  if (!controller || i <= 0 || i > static_cast<int>(controller->spheres.size())) return nullptr;
  return controller->spheres[static_cast<std::size_t>(i - 1)];
}

Sphere* Sphere::GetPrevious() const { return GetPrevious(IndexInList()); }

Sphere* Sphere::GetPrevious(int i) const {
  if (!controller || i < 0 || i + 1 >= static_cast<int>(controller->spheres.size())) return nullptr;
  return controller->spheres[static_cast<std::size_t>(i + 1)];
}

std::optional<cp::Vec3> Sphere::GetPosition(const Sphere& marker, int side, float distance, int& outPathIndex) const {
  if (!controller) return std::nullopt;
  return controller->GetPosition(marker.position(), marker.pathIndex, side, distance, outPathIndex);
}

float Sphere::GetDistance(const Sphere& a, const Sphere& b) {
  const PathGeometry* g = a.geometry();
  float d = 0.0f;
  for (int i = a.pathIndex; i <= b.pathIndex; ++i) {
    if (i == b.pathIndex) d += b.DistanceToIndex();
    else if (g && i >= 0 && i < static_cast<int>(g->segmentLength.size())) d += g->segmentLength[static_cast<std::size_t>(i)];
  }
  return d - a.DistanceToIndex();
}

float Sphere::DistanceToIndex() const {
  const auto* w = waypoints();
  if (!w || pathIndex < 0 || pathIndex >= static_cast<int>(w->size())) return 0.0f;
  return glm::length(position() - (*w)[static_cast<std::size_t>(pathIndex)]);
}

float Sphere::GetDistanceToEnd() const {
  const PathGeometry* g = geometry();
  if (!g || pathIndex < 0 || pathIndex >= static_cast<int>(g->lengthToEnd.size())) return 0.0f;
  return g->lengthToEnd[static_cast<std::size_t>(pathIndex)];
}

float Sphere::GetRemainingTime() const {
  if (!controller) return 0.0f;
  return static_cast<float>(std::max(0.0, controller->endSlowDownTime - scene().time()));
}

bool Sphere::UpdateLeaderPosition(float s) {
  const auto* wp = waypoints();
  const PathGeometry* g = geometry();
  if (!wp || !g || wp->size() < 2) return true;
  const auto& w = *wp;
  const int n = static_cast<int>(w.size());
  const float dt = scene().deltaTime();
  cp::Vec3 pos = position();
  float over = dt * s - glm::length(pos - destination());
  if (over > 0.0f) {
    int k = pathIndex + direction;
    pathIndex = k;
    for (;;) {
      if (k < 1 || k >= n - 1) {
        k = pathIndex;
        break;
      }
      // The segment the ball heads along from waypoint k in its direction.
      const int seg = direction == 1 ? k : k - 1;
      over -= g->segmentLength[static_cast<std::size_t>(seg)];
      if (over <= 0.0f || k == n - 2) {
        pathIndex = k;
        break;
      }
      k += direction;
    }
    if (k >= n - 1) {
      isFallingHole = true;
      MyDestroy();
      return false;
    }
    if (pathIndex < 0) pathIndex = 0;
  }
  pos += SafeNormalize(destination() - pos) * (dt * s);
  SetPosition(pos);
  return true;
}

Sphere::StepContext Sphere::StepOf(const SphereController& ctl) {
  StepContext step;
  step.controller = &ctl;
  step.home = &ctl.object();
  const PathView path = ViewOf(ctl);
  step.waypoints = path.w;
  step.geometry = path.g;
  step.count = path.w ? static_cast<int>(path.w->size()) : 0;
  step.flat = ctl.untransformed && path.w && step.count >= 2;
  step.deltaTime = ctl.object().scene().deltaTime();
  if (step.flat) {
    step.point = path.w->data();
    step.segmentLength = path.g->segmentLength.data();
    step.steps = path.g->steps.data();
  }
  return step;
}

namespace {

// x, y and z in the first three lanes: the follower's sums done for the three at once (the fourth
// lane carries whatever came with the load and is never read). Every lane rounds as the plain
// float sum of that coordinate does, so the results are the same bits as glm's.
#if defined(__SSE2__)
using Lanes = __m128;
#else
using Lanes = float __attribute__((vector_size(16)));
#endif
inline Lanes Load(const cp::Vec3& v) { return Lanes{v.x, v.y, v.z, 0.0f}; }
// A waypoint (its segment's length in the fourth lane), or its segment's direction.
inline Lanes LoadPoint(const PathStep& s) {
  Lanes v;
  std::memcpy(&v, &s.point, sizeof v);
  return v;
}
inline Lanes LoadDir(const PathStep& s) {
  Lanes v;
  std::memcpy(&v, &s.dir, sizeof v);
  return v;
}
inline void Store(cp::Object& o, Lanes v) { o.SetLocalPosition(cp::Vec3(v[0], v[1], v[2])); }
// glm::length of a vector: (x² + y²) + z², then the root (one instruction where there is one: the
// same bits, without the library's error path for negative numbers, which this never is).
inline float Length(Lanes v) {
  const Lanes sq = v * v;
#if defined(__SSE2__)
  const __m128 sum = _mm_add_ps(_mm_add_ps(sq, _mm_shuffle_ps(sq, sq, _MM_SHUFFLE(1, 1, 1, 1))),
                                _mm_shuffle_ps(sq, sq, _MM_SHUFFLE(2, 2, 2, 2)));
  return _mm_cvtss_f32(_mm_sqrt_ss(sum));
#else
  return std::sqrt(sq[0] + sq[1] + sq[2]);
#endif
}

// GameState::IsBackwarding() without the call, for the heads' step.
inline bool Backwarding() {
  const std::vector<GameState::State>& states = GameState::states;
  return std::find(states.begin(), states.end(), GameState::State::Backwarding) != states.end();
}

// The types that do not roll on the path (the pusher turns its own way).
constexpr std::uint32_t NOT_ROLLING = (1u << static_cast<int>(Sphere::Type::Pusher)) |
                                      (1u << static_cast<int>(Sphere::Type::Bomb)) |
                                      (1u << static_cast<int>(Sphere::Type::BombTime));

}  // namespace

bool Sphere::StepAll(const std::vector<Sphere*>& balls, const StepContext& step) {
  std::vector<Sphere*>& unstepped = *step.unstepped;
  bool shifted = false;
  if (!step.flat) {
    for (std::size_t i = 0; i < balls.size(); ++i) {
      Sphere* b = balls[i];
      const std::size_t before = balls.size();
      b->MyUpdate();
      unstepped.push_back(b);
      shifted = shifted || balls.size() != before;
    }
    return shifted;
  }
  // The common case written out: a Moving follower under the untransformed controller places
  // itself one spacing behind its leader, its shadow with it, and rolls (what MyUpdate does for
  // it). Its leader is nearly always the ball placed just before it, whose state is still at hand.
  const cp::Object* home = step.home;
  const int n = step.count;
  const PathStep* path = step.steps;
  const Lanes shadowOffset = Load(SHADOW_OFFSET);
  // The list is read again after every call that could change it (a head falling into the hole).
  Sphere* const* list = balls.data();
  std::size_t count = balls.size();
  const auto reread = [&] {
    list = balls.data();
    shifted = shifted || balls.size() != count;
    count = balls.size();
  };
  const std::uint32_t pass = step.pass;
  std::size_t i = 0;
  while (i < count) {
    Sphere& b = *list[i];
    const Sphere* l = b.status == Status::Moving ? b.leader() : nullptr;
    cp::Object& o = b.object();
    if (!l) {
      if (b.status == Status::Moving && o.parent() == home) b.StepHead(step);
      else b.MyUpdate();
      if (b.steppedAt_ != pass) unstepped.push_back(&b);
      reread();
      ++i;
      continue;
    }
    const cp::Object& lo = l->object();
    if (o.parent() != home || lo.parent() != home) {
      b.MyUpdate();
      unstepped.push_back(&b);
      reread();
      ++i;
      continue;
    }
    const int from = l->pathIndex;
    if (from < 0 || from >= n) {
      b.CopyArgs(*l);
      unstepped.push_back(&b);
      ++i;
      continue;
    }
    // A run of followers, each placed behind the one before it, with no call in between: what the
    // last one placed is at hand for the next. They all copy the same from the run's first leader.
    const float speed = l->speed;
    const std::optional<float> tweeningTo = l->tweeningTo;
    const int direction = l->direction;
    const bool isPausing = l->isPausing;
    const PathStep* here = path + from;  // the leader's waypoint and segment
    Lanes at = Load(lo.localPosition());
    Lanes atIndex = LoadPoint(*here);  // its waypoint (and its segment's length)
    Sphere* turn = nullptr;  // a ball whose roll or turn is to be taken before the run goes on
    for (Sphere* f = &b;;) {
      // CopyArgs of its leader.
      f->speed = speed;
      f->tweeningTo = tweeningTo;
      f->direction = direction;
      f->isPausing = isPausing;
      ++i;
      // One spacing behind the leader: the backward search of SphereController::GetPosition
      // (only the first three lanes count). Short of a spacing at the first waypoint there is no
      // place.
      const PathStep* back = here;
      float sum = Length(atIndex - at);
      while (sum < SPACING && back != path) {
        --back;
        sum += back->length;
      }
      if (sum < SPACING) {
        unstepped.push_back(f);
        break;
      }
      atIndex = LoadPoint(*back);
      const float t = sum - SPACING;
      at = atIndex + LoadDir(*back) * Lanes{t, t, t, t};
      here = back;
      const int j = static_cast<int>(back - path);
      f->pathIndex = j;
      Store(f->object(), at);
      bool placed = true;
      if (cp::Object* s = f->shadow.get()) {
        if (s->parent() == home) Store(*s, at + shadowOffset);
        else placed = false;
      }
      if (placed && f->iceLayer == 0) f->steppedAt_ = pass;
      else unstepped.push_back(f);
      if (!isPausing) {
        // rollIndex_ is −1 while the ball does not roll.
        if ((NOT_ROLLING >> (static_cast<std::uint32_t>(f->type) & 31u)) & 1u) {
          if (f->type == Type::Pusher) {
            turn = f;
            break;
          }
        } else if (j != f->rollIndex_ || direction != f->rollDirection_) {
          turn = f;
          break;
        }
      }
      if (i >= count) break;
      Sphere* next = list[i];
      if (next->status != Status::Moving || next->leader() != f || next->object().parent() != home) break;
      f = next;
    }
    if (turn) {
      if (turn->type == Type::Pusher) turn->UpdateRotation(turn->speed);
      else turn->StartRollAt(*step.waypoints, *step.geometry, turn->object().localPosition());
      reread();
    }
  }
  return shifted;
}

[[gnu::noinline]] void Sphere::StepHead(const StepContext& step) {
  // Looked at only where a pause or a roll back asks.
  const auto atLevelSpeed = [&] { return Approximately(speed, step.controller->defaultSpeed); };
  isPausing = (SphereController::isPausing && atLevelSpeed()) || (GameState::pauseGame && type != Type::Trace);
  needBackwarding = Backwarding() && atLevelSpeed();
  if (isPausing) return;
  if (needBackwarding) {
    isBackwarding = true;
    speedBeforeBackwarding = speed;
    SetSpeedAtOnce(BACKWARD_SPEED);
    direction = -1;
  }
  // UpdateLeaderPosition(speed) on the step's tables.
  const cp::Vec3* w = step.point;
  const int n = step.count;
  const float dt = step.deltaTime;
  const float s = speed;
  const auto destination = [&] { return w[std::clamp(direction == 1 ? pathIndex + 1 : pathIndex, 0, n - 1)]; };
  cp::Object& o = object();
  cp::Vec3 pos = o.localPosition();
  cp::Vec3 ahead = destination();
  // The way left to the waypoint ahead; on the same segment it is also the length of the step's
  // direction before normalising (a − b is exactly −(b − a)).
  float gap = glm::length(pos - ahead);
  float over = dt * s - gap;
  if (over > 0.0f) {
    int k = pathIndex + direction;
    pathIndex = k;
    for (;;) {
      if (k < 1 || k >= n - 1) {
        k = pathIndex;
        break;
      }
      const int seg = direction == 1 ? k : k - 1;
      over -= step.segmentLength[seg];
      if (over <= 0.0f || k == n - 2) {
        pathIndex = k;
        break;
      }
      k += direction;
    }
    if (k >= n - 1) {
      isFallingHole = true;
      MyDestroy();
      return;
    }
    if (pathIndex < 0) pathIndex = 0;
    ahead = destination();
    gap = glm::length(ahead - pos);
  }
  // SafeNormalize(ahead − pos), its length at hand.
  const cp::Vec3 toward = ahead - pos;
  pos += (gap > 1e-5f ? toward / gap : cp::Vec3(0.0f)) * (dt * s);
  o.SetLocalPosition(pos);
  // The shadow goes with it, as it does with a follower.
  bool placed = true;
  if (cp::Object* sh = shadow.get()) {
    if (sh->parent() == step.home) sh->SetLocalPosition(pos + SHADOW_OFFSET);
    else placed = false;
  }
  if (placed && iceLayer == 0) steppedAt_ = step.pass;
  // UpdateRotation(speed).
  if (type == Type::Pusher) {
    UpdateRotation(speed);
    return;
  }
  if (type == Type::Bomb || type == Type::BombTime) return;
  if (pathIndex != rollIndex_ || direction != rollDirection_ || rollPath_ != step.geometry)
    StartRollAt(*step.waypoints, *step.geometry, pos);
}

void Sphere::MyUpdate() {
  SphereController* ctl = controller.get();
  if (!ctl) return;
  if (status == Status::Moving) {
    if (Sphere* l = leader()) {
      CopyArgs(*l);
      // Most of a frame is spent here, once per follower: the path and the hierarchy are looked
      // at once for both the placing and the rolling.
      const cp::Object* home = &ctl->object();
      const bool flat = ctl->untransformed && object().parent() == home && l->object().parent() == home;
      const PathView path = ViewOf(*ctl);
      if (!PlaceBehind(*this, *l, path, flat)) return;
      if (isPausing) return;
      // The pusher replaces the rolling with its own turn; every other ball rolls.
      if (type == Type::Pusher) UpdateRotation(speed);
      else RollAlong(path.w, path.g);
      return;
    }
    const bool atLevelSpeed = Approximately(speed, ctl->defaultSpeed);
    isPausing = (SphereController::isPausing && atLevelSpeed) || (GameState::pauseGame && type != Type::Trace);
    needBackwarding = GameState::IsBackwarding() && atLevelSpeed;
    if (isPausing) return;
    if (needBackwarding) {
      isBackwarding = true;
      speedBeforeBackwarding = speed;
      SetSpeedAtOnce(BACKWARD_SPEED);
      direction = -1;
    }
    if (UpdateLeaderPosition(speed)) UpdateRotation(speed);
    return;
  }
  if (status != Status::Joining) return;

  Sphere* jf = jointFollower.get();
  Sphere* jl = jointLeader.get();
  std::optional<cp::Vec3> t;
  if (jf) t = GetPosition(*jf, jf->direction, SPACING, pathIndex);
  else if (jl) t = GetPosition(*jl, -jl->direction, RADIUS, pathIndex);
  if (!t) {
    // The section in front was pushed open for this ball: with the ball gone, the push goes too.
    if (Sphere* head = jl ? GetHead(jl) : nullptr; head && head->pushing) {
      head->pushing = false;
      head->SetSpeed(head->speed - PUSH_SPEED);
    }
    MyDestroy();
    GameState::EndJoining();
    return;
  }
  SetPosition(cp::SmoothDamp(position(), *t, velocity, JOIN_TIME, scene().deltaTime()));
  const double elapsed = scene().time() - beginJointTime;
  const bool ends = (!jf && elapsed > JOIN_TIME) || (!jl && elapsed > JOIN_TIME) ||
                    (jf && jl && GetDistance(*jf, *jl) > JOIN_GAP);
  if (!ends) return;
  SetLeader(jl);
  if (!jl) {
    // The ball becomes the head of the section it joined at the front of.
    SetPosition(*t);
    tweeningTo = jf->tweeningTo;
    SetSpeed(jf->speed);
    if (pendingReplacingPusher) {
      pendingReplacingPusher = false;
      Sphere* next = GetNext();
      if (next && next->type == Type::Pusher) BeginReplacingPusher(*next);
    }
  } else {
    // The section pushed open takes the speed of the section behind it, less the push and any
    // change of its own speed since the push.
    float s = jl->speed - PUSH_SPEED + (jf ? jf->speed : 0.0f) - speedBeforePushing;
    // Nothing behind in the list and still at the entrance: the spawn links the next balls to this
    // one and no section will come to push it, so it rolls on as it did before the push.
    if (!jf && !GetPrevious() && ctl->DistanceToLast() < ENTRANCE_ROOM) s = jl->speed - PUSH_SPEED;
    Sphere* head = GetHead(this);
    for (Sphere* b = head; b; b = b->follower()) {
      if (jf) b->tweeningTo = jf->tweeningTo;
      b->direction = 1;
      if (b == head) {
        if (b->pendingEndReplacingPusher) {
          b->pendingEndReplacingPusher = false;
          s -= REPLACE_SPEED;
          GameState::EndReplacingPusher();
        }
        b->pushing = false;
        b->SetSpeed(s);
      } else {
        b->SetSpeedAtOnce(s);
      }
      if (b == this) break;
    }
  }
  ctl->lateUpdateSpheres.push_back(this);
}

void Sphere::MyLateUpdate() {
  if (status != Status::Joining) return;
  SphereController* ctl = controller.get();
  status = Status::Moving;
  if (Sphere* jf = jointFollower.get()) jf->SetLeader(this);
  GameState::EndJoining();
  if (ctl) {
    object().SetParent(&ctl->object(), true);
    if (shadow) shadow->SetParent(&ctl->object(), true);
  }
  for (Sphere* b = follower(); b; b = b->follower()) b->SetSpeedAtOnce(speed);
  if (ctl) ctl->OnListSpheresChanged(*this, 3);
}

namespace {

// Puts a decoration (shadow, ice cover) at the ball's position plus an offset.
// Under the chain controller's object beside the ball, while that stands untransformed (the
// usual case), the decoration's local coordinates follow the ball's.
inline void PlaceDecoration(const Sphere& ball, cp::Object& decoration, const cp::Vec3& offset) {
  const cp::Object& o = ball.object();
  const cp::Object* p = o.parent();
  if (p && decoration.parent() == p) {
    const SphereController* ctl = ball.controller.get();
    if (ctl && ctl->untransformed && p == &ctl->object()) {
      decoration.SetLocalPosition(o.localPosition() + offset);
      return;
    }
  }
  PlaceAt(decoration, ball.position() + offset);
}

}  // namespace

void Sphere::UpdateShadow() {
  if (cp::Object* s = shadow.get()) PlaceDecoration(*this, *s, SHADOW_OFFSET);
}

void Sphere::UpdateIceCover() {
  if (cp::Object* cover = iceCover.get()) PlaceDecoration(*this, *cover, -FORWARD * ICE_COVER_DEPTH);
}

void Sphere::RollBy(const cp::Vec3& euler) {
  FoldRoll();
  // Consecutive frames at one speed turn by the same amount: keep the rotation.
  if (euler != rollKey_) {
    rollKey_ = euler;
    rollDelta_ = cp::FromEuler(euler);
  }
  cp::Object& o = object();
  if (FlatController(*this)) o.SetLocalRotation(glm::normalize(rollDelta_ * o.localRotation()));
  else TurnBy(o, rollDelta_);
}

void Sphere::UpdateRotation(float /*s*/) {
  if (type == Type::Pusher || type == Type::Bomb || type == Type::BombTime) return;
  const SphereController* ctl = controller.get();
  const PathView path = ctl ? ViewOf(*ctl) : PathView{};
  RollAlong(path.w, path.g);
}

// The axis of travel turned a quarter about z: the segment's own when rolling towards the hole,
// the one behind reversed when rolling back. `ahead` is pathIndex + direction, both on the path.
inline void Sphere::TakeRollAxis(const std::vector<cp::Vec3>& w, const PathGeometry& g, int ahead) {
  if (direction == 1) {
    rotateAxis = g.rollAxis[static_cast<std::size_t>(pathIndex)];
  } else if (direction == -1) {
    rotateAxis = -g.rollAxis[static_cast<std::size_t>(ahead)];
  } else {
    const cp::Vec3 v = w[static_cast<std::size_t>(ahead)] - w[static_cast<std::size_t>(pathIndex)];
    rotateAxis = SafeNormalize(cp::Vec3(-v.y, v.x, 0.0f));
  }
}

void Sphere::RollAlong(const std::vector<cp::Vec3>* w, const PathGeometry* g) {
  if (type == Type::Pusher || type == Type::Bomb || type == Type::BombTime) return;
  // On along the same segment the same way: the roll grows with the way gone, nothing to do.
  if (rollIndex_ >= 0 && rollIndex_ == pathIndex && rollDirection_ == direction && rollPath_ == g) return;
  StartRoll(w, g);
}

void Sphere::StartRoll(const std::vector<cp::Vec3>* w, const PathGeometry* g) {
  FoldRoll();
  const int n = w ? static_cast<int>(w->size()) : 0;
  const int ahead = pathIndex + direction;
  if (pathIndex >= 0 && ahead >= 0 && pathIndex < n && ahead < n) TakeRollAxis(*w, *g, ahead);
  if (!g || pathIndex < 0 || pathIndex >= n || static_cast<std::size_t>(pathIndex) >= g->lengthToEnd.size()) return;
  rollPath_ = g;
  rollIndex_ = pathIndex;
  rollDirection_ = direction;
  rollFrom_ = AlongPath(*w, *g, pathIndex, position());
}

void Sphere::StartRollAt(const std::vector<cp::Vec3>& w, const PathGeometry& g, const cp::Vec3& at) {
  if (rollIndex_ >= 0 && rollPath_ != &g) FoldRoll();
  const float along = AlongPath(w, g, pathIndex, at);
  if (rollIndex_ >= 0 && rotateAxis != cp::Vec3(0.0f)) {
    // FoldRoll for a ball whose local coordinates are world coordinates, where it stands now.
    const float gone = static_cast<float>(rollDirection_) * (rollFrom_ - along);
    cp::Object& o = object();
    o.SetLocalRotation(glm::normalize(glm::angleAxis(-ROLL_FACTOR * gone * cp::DEG2RAD, rotateAxis) * o.localRotation()));
  }
  const int ahead = pathIndex + direction;
  if (ahead >= 0 && ahead < static_cast<int>(w.size())) TakeRollAxis(w, g, ahead);
  rollPath_ = &g;
  rollIndex_ = pathIndex;
  rollDirection_ = direction;
  rollFrom_ = along;
}

cp::Quat Sphere::PendingTurn() const {
  const cp::Quat none(1.0f, 0.0f, 0.0f, 0.0f);
  const SphereController* ctl = rollIndex_ >= 0 ? controller.get() : nullptr;
  if (!ctl || rotateAxis == cp::Vec3(0.0f)) return none;
  const std::vector<cp::Vec3>& w = ctl->waypoints();
  const PathGeometry* g = ctl->geometry();
  if (g != rollPath_ || pathIndex < 0 || pathIndex >= static_cast<int>(w.size()) ||
      static_cast<std::size_t>(pathIndex) >= g->lengthToEnd.size())
    return none;
  // Forwards along its way the ball turns against the axis.
  const float gone = static_cast<float>(rollDirection_) * (rollFrom_ - AlongPath(w, *g, pathIndex, position()));
  return glm::angleAxis(-ROLL_FACTOR * gone * cp::DEG2RAD, rotateAxis);
}

void Sphere::FoldRoll() {
  if (rollIndex_ < 0) return;
  const cp::Quat turn = PendingTurn();
  rollIndex_ = -1;
  TurnBy(object(), turn);
}

void Sphere::UpdateRotation(const cp::Vec3& travel, float s) {
  if (type == Type::Pusher || type == Type::Bomb || type == Type::BombTime) return;
  FoldRoll();
  rotateAxis = SafeNormalize(cp::Vec3(-travel.y, travel.x, 0.0f));
  RollBy(rotateAxis * (-s * scene().deltaTime()));
}

// --- removal ---

void Sphere::OnRemove() {
  if (Sphere* f = follower()) {
    f->leader_.reset();
    if (status == Status::Moving || (status == Status::Exploding && f->status == Status::Moving)) {
      // The part behind carries on at the speed this ball had, with f as its head.
      if (replacingPusher || pendingReplacingPusher) speed -= REPLACE_SPEED;
      for (Sphere* b = f; b; b = b->follower()) {
        b->tweeningTo = tweeningTo;
        if (b == f) {
          b->pushing = pushing;
          b->SetSpeed(speed);
        } else {
          b->SetSpeedAtOnce(speed);
        }
      }
    }
  }
  if (Sphere* l = leader()) l->follower_.reset();
  EndReplacingPusher();
}

void Sphere::MyDestroy() {
  if (status == Status::Destroyed || removing_) return;
  removing_ = true;
  OnRemove();
  cp::Scene& s = scene();
  if (status == Status::Exploding) {
    if (auto* volume = object().Get<cp::TriggerVolume>()) volume->SetEnabled(false);
    if (shadow) s.Destroy(*shadow, 0.4);
    if (iceCover) s.Destroy(*iceCover, 0.4);
    s.Destroy(object(), 0.4);
    s.tweens().ScaleTo(object(), cp::Vec3(0.0f), 0.4);
  } else {
    if (shadow) s.Destroy(*shadow);
    // The cover is not under the ball: left behind it would hang where the ball was.
    if (iceCover) s.Destroy(*iceCover);
    s.Destroy(object());
    if (isFallingHole && type != Type::Pusher && type != Type::Trace && type != Type::Stone && SphereController::events)
      SphereController::events->OnBallInHole();
  }
  for (std::size_t i = 0; i < onDestroyed.size(); ++i) onDestroyed[i](*this);
  status = Status::Destroyed;
}

void Sphere::Explode() {
  status = Status::Exploding;
  const cp::Vec3 at = position() - FORWARD;
  MyDestroy();
  if (ChainRegistry* mu = ChainRegistry::instance) mu->Create(mu->sphereExplosion, at);
}

// --- engine hooks ---

void Sphere::Start() {
  SphereController* ctl = controller.get();
  if (ctl && isHeader() && status == Status::Moving && type != Type::Trace) {
    // A wave's front ball enters fast and eases to the level's speed over the slow-down time left.
    tweeningTo = ctl->defaultSpeed;
    SetSpeed(ENTRY_SPEED);
    chainfx::Play(ChainSound::banhra);
  }
  CreateDecorations();
}

void Sphere::CreateDecorations() {
  ChainRegistry* mu = ChainRegistry::instance;
  if (!mu) return;
  cp::Object* holder = controller ? &controller->object() : nullptr;
  if (Quillon::Utils::IsNormalBall(type) || type == Type::MultiColor) {
    shadow = mu->Create(mu->ballShadow, position() + SHADOW_OFFSET, holder);
    UpdateShadow();
  }
  if (iceLayer != 0) {
    iceCover = mu->Create(mu->iceCover, position() - FORWARD * ICE_COVER_DEPTH, holder);
    if (iceCover) mu->SetIceCoverPicture(*iceCover, iceLayer - 1);
    UpdateIceCover();
  }
}

void Sphere::Awake() {
  // The roll on the path is drawn from here.
  if (auto* mesh = object().Get<cp::MeshRenderer>()) mesh->pendingTurn = this;
}

void Sphere::Update() {
  // A listed ball's own step is its controller's from now on (OwnStep, after the chain step).
  if (listed_) {
    StopUpdates();
    return;
  }
  UpdateOwn();
}

void Sphere::OwnStep(std::uint32_t pass) {
  if (steppedAt_ == pass || !started() || object().destroyed() || !IsActiveAndEnabled()) return;
  // A pusher has an Update of its own (the pace of its animations), which the frame loop still
  // calls, and never had this step.
  if (dynamic_cast<const Pusher*>(this)) return;
  steppedAt_ = pass;
  UpdateOwn();
}

[[gnu::noinline]] void Sphere::UpdateOwn() {
  if (status != Status::Moving) switch (status) {
    case Status::Preparing:
      UpdateRotation(AimDirection(), 500.0f);
      break;
    case Status::Joining:
      RollBy(cp::Vec3(0.0f, 0.0f, -200.0f * scene().deltaTime()));
      break;
    case Status::Flying:
      SetPosition(position() + flyingDirection * (scene().deltaTime() * FLYING_SPEED));
      UpdateRotation(AimDirection(), 200.0f);
      break;
    default:
      break;
  }
  if (cp::Object* s = shadow.get()) PlaceDecoration(*this, *s, SHADOW_OFFSET);
  if (iceLayer != 0) UpdateIceCover();
}

void Sphere::OnDestroy() {
  // Removed some other way than MyDestroy (a whole scene going, an obstacle deleting it): keep
  // the controller's lists free of it.
  if (removing_ || status == Status::Destroyed) return;
  if (SphereController* ctl = controller.get()) ctl->Unlist(*this);
  if (shadow) scene().Destroy(*shadow);
  if (iceCover) scene().Destroy(*iceCover);
}

const char* Sphere::Name(Type t) {
  static constexpr const char* names[TYPE_COUNT] = {
      "Sphere1", "Sphere2", "Sphere3",  "Sphere4", "Sphere5",  "Sphere6",  "Pusher",  "MultiColor",
      "Bomb",    "WillExplode", "Trace", "Color",  "Hidden",   "Black",    "Fire",    "Ultimate",
      "Ghost",   "Thunder", "BombTime", "Laser",   "Arrow",    "Stone"};
  const int i = static_cast<int>(t);
  return i >= 0 && i < TYPE_COUNT ? names[i] : "Sphere1";
}

const char* Sphere::Name(Status s) {
  switch (s) {
    case Status::Preparing: return "Preparing";
    case Status::Joining: return "Joining";
    case Status::Moving: return "Moving";
    case Status::Flying: return "Flying";
    case Status::Exploding: return "Exploding";
    case Status::Destroyed: return "Destroyed";
  }
  return "Moving";
}
