#include "chain/Sphere.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "chain/GameState.h"
#include "chain/Paths.h"
#include "chain/QuillonUtils.h"
#include "chain/SphereController.h"
#include "level/MonoUtils.h"
#include "platform/core/Clock.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "shell/Sound.h"
#include "shooter/BallShooter.h"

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

// normalize(d × q), written out: the rolling of every ball runs it once a frame. The vector form
// does the very same float operations in the same order as the plain one (a − b as a + (−b),
// which rounds alike), so both give the same bits.
#if defined(__SSE2__)
[[gnu::always_inline]] inline cp::Quat TurnedBy(const float* lanes, const cp::Quat& q) {
  static_assert(sizeof(cp::Quat) == 4 * sizeof(float));
  // Lanes x, y, z, w: the order glm keeps a quaternion in.
  const __m128 qv = _mm_loadu_ps(&q.x);
  // x = dw qx + dx qw + dy qz − dz qy, y = dw qy + dy qw + dz qx − dx qz,
  // z = dw qz + dz qw + dx qy − dy qx, w = dw qw − dx qx − dy qy − dz qz
  // (the w lane's minus signs are in the lanes of d).
  const __m128 t1 = _mm_mul_ps(_mm_loadu_ps(lanes), qv);
  const __m128 t2 = _mm_mul_ps(_mm_loadu_ps(lanes + 4), _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(0, 3, 3, 3)));
  const __m128 t3 = _mm_mul_ps(_mm_loadu_ps(lanes + 8), _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(1, 1, 0, 2)));
  const __m128 t4 = _mm_mul_ps(_mm_loadu_ps(lanes + 12), _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(2, 0, 2, 1)));
  const __m128 r = _mm_sub_ps(_mm_add_ps(_mm_add_ps(t1, t2), t3), t4);
  // w² + x² + y² + z², summed in that order.
  const __m128 sq = _mm_mul_ps(r, r);
  __m128 sum = _mm_add_ss(_mm_shuffle_ps(sq, sq, _MM_SHUFFLE(3, 3, 3, 3)), sq);
  sum = _mm_add_ss(sum, _mm_shuffle_ps(sq, sq, _MM_SHUFFLE(1, 1, 1, 1)));
  sum = _mm_add_ss(sum, _mm_shuffle_ps(sq, sq, _MM_SHUFFLE(2, 2, 2, 2)));
  const float length = _mm_cvtss_f32(_mm_sqrt_ss(sum));
  if (length <= 0.0f) return cp::Quat(1.0f, 0.0f, 0.0f, 0.0f);
  const float inverse = 1.0f / length;
  cp::Quat out;
  _mm_storeu_ps(&out.x, _mm_mul_ps(r, _mm_set1_ps(inverse)));
  return out;
}
#else
cp::Quat TurnedBy(const cp::Quat& d, const cp::Quat& q) {
  const float dw = d.w, dx = d.x, dy = d.y, dz = d.z;
  const float qw = q.w, qx = q.x, qy = q.y, qz = q.z;
  const float w = dw * qw - dx * qx - dy * qy - dz * qz;
  const float x = dw * qx + dx * qw + dy * qz - dz * qy;
  const float y = dw * qy + dy * qw + dz * qx - dx * qz;
  const float z = dw * qz + dz * qw + dx * qy - dy * qx;
  const float length = std::sqrt(w * w + x * x + y * y + z * z);
  if (length <= 0.0f) return cp::Quat(1.0f, 0.0f, 0.0f, 0.0f);
  const float inverse = 1.0f / length;
  return cp::Quat(w * inverse, x * inverse, y * inverse, z * inverse);
}
// The turn from the lanes SetRollDelta keeps: w, then x y z.
inline cp::Quat TurnedBy(const float* lanes, const cp::Quat& q) {
  return TurnedBy(cp::Quat(lanes[0], lanes[4], lanes[5], lanes[6]), q);
}
#endif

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

// Where the cannon aims (up without a cannon).
cp::Vec3 AimDirection() { return BallShooter::instance ? BallShooter::instance->currentDirection : cp::Vec3(0, 1, 0); }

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
  return step;
}

inline void Sphere::MyUpdate(const StepContext& step) {
  // The common case written out: a follower under an untransformed controller places itself one
  // spacing behind its leader and rolls (what MyUpdate does for it, without looking up again).
  Sphere* l = status == Status::Moving && step.flat ? leader() : nullptr;
  cp::Object& o = object();
  shadowPlaced_ = false;
  if (!l || controller.get() != step.controller || o.parent() != step.home || l->object().parent() != step.home) {
    MyUpdate();
    return;
  }
  CopyArgs(*l);
  const std::vector<cp::Vec3>& w = *step.waypoints;
  const PathGeometry& g = *step.geometry;
  const int n = step.count;
  int k = l->pathIndex;
  if (k < 0 || k >= n) return;
  const cp::Vec3& marker = l->object().localPosition();
  float sum = glm::length(w[static_cast<std::size_t>(k)] - marker);
  while (sum < SPACING) {
    if (--k < 0) return;
    sum += g.segmentLength[static_cast<std::size_t>(k)];
  }
  const cp::Vec3 dir = k + 1 < n ? g.segmentDir[static_cast<std::size_t>(k)] : cp::Vec3(0.0f);
  pathIndex = k;
  const cp::Vec3 at = w[static_cast<std::size_t>(k)] + dir * (sum - SPACING);
  o.SetLocalPosition(at);
  // The shadow goes with the ball now, and the ball's own step leaves it (the pusher and the
  // trace ball have steps of their own).
  if (type != Type::Pusher && type != Type::Trace)
    if (cp::Object* s = shadow.get(); s && s->parent() == step.home) {
      s->SetLocalPosition(at + SHADOW_OFFSET);
      shadowPlaced_ = true;
    }
  if (isPausing) return;
  if (type == Type::Pusher) UpdateRotation(speed);
  else RollFlat(w, g, n, speed);
}

void Sphere::StepAll(const std::vector<Sphere*>& balls, const StepContext& step) {
  for (std::size_t i = 0; i < balls.size(); ++i) balls[i]->MyUpdate(step);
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
      else RollAlong(path.w, path.g, flat, speed);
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

void Sphere::SetRollDelta(const cp::Quat& delta) {
  rollDelta_ = delta;
  const float x = delta.x, y = delta.y, z = delta.z, w = delta.w;
  const float lanes[16] = {w, w, w, w, x, y, z, -x, y, z, x, -y, z, x, y, z};
  std::copy(lanes, lanes + 16, rollLanes_);
}

void Sphere::RollBy(const cp::Vec3& euler) {
  rollFrom_ = false;
  // Consecutive frames at one speed on one segment turn by the same amount: keep the rotation.
  if (euler != rollKey_) {
    rollKey_ = euler;
    SetRollDelta(cp::FromEuler(euler));
  }
  cp::Object& o = object();
  if (FlatController(*this)) o.SetLocalRotation(glm::normalize(rollDelta_ * o.localRotation()));
  else TurnBy(o, rollDelta_);
}

void Sphere::UpdateRotation(float s) {
  if (type == Type::Pusher || type == Type::Bomb || type == Type::BombTime) return;
  const SphereController* ctl = controller.get();
  const PathView path = ctl ? ViewOf(*ctl) : PathView{};
  RollAlong(path.w, path.g, ctl && FlatController(*this), s);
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

// This frame's roll at speed s about rotateAxis, worked out again only when it changes.
inline void Sphere::UpdateRollDelta(float s) {
  const cp::Vec3 euler = rotateAxis * (-ROLL_FACTOR * s * static_cast<float>(cp::FRAME_SECONDS));
  if (euler != rollKey_) {
    rollKey_ = euler;
    SetRollDelta(cp::FromEuler(euler));
  }
}

inline void Sphere::RollFlat(const std::vector<cp::Vec3>& w, const PathGeometry& g, int n, float s) {
  if (type == Type::Pusher || type == Type::Bomb || type == Type::BombTime) return;
  // Same path, segment, direction and speed (bit for bit) as last frame: same axis, same turn.
  if (!rollFrom_ || rollFromPath_ != &g || rollFromIndex_ != pathIndex || rollFromDirection_ != direction ||
      std::bit_cast<std::uint32_t>(rollFromSpeed_) != std::bit_cast<std::uint32_t>(s)) {
    const int ahead = pathIndex + direction;
    if (ahead >= 0 && ahead < n) TakeRollAxis(w, g, ahead);
    UpdateRollDelta(s);
    rollFrom_ = true;
    rollFromPath_ = &g;
    rollFromIndex_ = pathIndex;
    rollFromDirection_ = direction;
    rollFromSpeed_ = s;
  }
  cp::Object& o = object();
  o.SetLocalRotation(TurnedBy(rollLanes_, o.localRotation()));
}

void Sphere::RollAlong(const std::vector<cp::Vec3>* w, const PathGeometry* g, bool flat, float s) {
  if (type == Type::Pusher || type == Type::Bomb || type == Type::BombTime) return;
  rollFrom_ = false;
  const int n = w ? static_cast<int>(w->size()) : 0;
  const int ahead = pathIndex + direction;
  if (pathIndex >= 0 && ahead >= 0 && pathIndex < n && ahead < n) TakeRollAxis(*w, *g, ahead);
  UpdateRollDelta(s);
  cp::Object& o = object();
  if (flat) o.SetLocalRotation(TurnedBy(rollLanes_, o.localRotation()));
  else TurnBy(o, rollDelta_);
}

void Sphere::UpdateRotation(const cp::Vec3& travel, float s) {
  if (type == Type::Pusher || type == Type::Bomb || type == Type::BombTime) return;
  rollFrom_ = false;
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
  if (MonoUtils* mu = MonoUtils::instance) mu->Create(mu->sphereExplosion, at);
}

// --- engine hooks ---

void Sphere::Start() {
  SphereController* ctl = controller.get();
  if (ctl && isHeader() && status == Status::Moving && type != Type::Trace) {
    // A wave's front ball enters fast and eases to the level's speed over the slow-down time left.
    tweeningTo = ctl->defaultSpeed;
    SetSpeed(ENTRY_SPEED);
    if (Sound::instance) Sound::instance->Play(Sound::Others::banhra, 0.5f);
  }
  CreateDecorations();
}

void Sphere::CreateDecorations() {
  MonoUtils* mu = MonoUtils::instance;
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

void Sphere::Update() {
  if (shadowPlaced_) {
    // The chain step moved the ball this frame and put its shadow beside it.
    shadowPlaced_ = false;
    if (status == Status::Moving) {
      if (iceLayer != 0) UpdateIceCover();
      return;
    }
  }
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
