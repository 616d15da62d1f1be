/*
 * Keeps a list of tween entries and advances them all by one tick per Step. Handles hold only an
 * id and look the entry up on each call, so a handle to a finished tween does nothing. A new entry
 * stores just the request; Begin reads the start value once the delay is over, Apply writes the
 * eased value, and Finish marks the entry dead and runs its completion. Dead entries stay in the
 * list until the outermost Step ends, which lets callbacks add or kill tweens while the list is
 * being walked.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Object.h"
#include "platform/tween/CatmullRom.h"

namespace cp {

// --- handle ---

Tween& Tween::SetEase(Ease ease) {
  if (auto* e = manager_ ? manager_->Find(id_) : nullptr) e->ease = ease;
  return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto* e = manager_ ? manager_->Find(id_) : nullptr) {
    // Zero is stored as one because Step treats a count that is not positive as endless.
    e->loops = count == 0 ? 1 : count;
    e->loopType = type;
  }
  return *this;
}
Tween& Tween::SetDelay(double seconds) {
  if (auto* e = manager_ ? manager_->Find(id_) : nullptr) e->delayTicks = SecondsToTicks(seconds);
  return *this;
}
Tween& Tween::SetSpeedBased() {
  // Begin reads this flag once to turn the speed into a duration, so it has to be set before the
  // first tick after the delay.
  if (auto* e = manager_ ? manager_->Find(id_) : nullptr) e->speedBased = true;
  return *this;
}
Tween& Tween::SetLocal() {
  if (auto* e = manager_ ? manager_->Find(id_) : nullptr) e->local = true;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* e = manager_ ? manager_->Find(id_) : nullptr) e->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto* e = manager_ ? manager_->Find(id_) : nullptr) e->onUpdate = std::move(callback);
  return *this;
}
void Tween::Kill(bool complete) {
  if (manager_) manager_->Kill(id_, complete);
}
bool Tween::IsActive() const { return manager_ && manager_->IsActive(id_); }

// --- manager ---

TweenManager::~TweenManager() = default;

// A dead entry may still be in the list, but it is reported as missing, so setters, Kill and
// IsActive all treat it as gone.
TweenManager::Entry* TweenManager::Find(TweenId id) const {
  for (auto& e : entries_)
    if (e->id == id) return e->dead ? nullptr : e.get();
  return nullptr;
}

Tween TweenManager::Add(std::unique_ptr<Entry> entry) {
  // Ids start at 1, so the id 0 of a default handle matches no entry.
  entry->id = nextId_++;
  const TweenId id = entry->id;
  entries_.push_back(std::move(entry));
  return Tween(this, id);
}

Tween TweenManager::MoveTo(Object& target, const Vec3& to, double duration) {
  auto e = std::make_unique<Entry>();
  e->kind = TweenKind::Move;
  e->target = Ref<Object>(target);
  // Records that there was a target. An empty reference then means a destroyed object, not a tween
  // that was unbound from the start.
  e->hasTarget = true;
  e->to = to;
  e->duration = duration;
  return Add(std::move(e));
}

Tween TweenManager::MovePath(Object& target, std::vector<Vec3> points, double duration, PathType type) {
  auto e = std::make_unique<Entry>();
  e->kind = TweenKind::Path;
  e->target = Ref<Object>(target);
  e->hasTarget = true;
  e->controlPoints = std::move(points);
  e->pathType = type;
  e->duration = duration;
  return Add(std::move(e));
}

Tween TweenManager::ScaleTo(Object& target, const Vec3& to, double duration) {
  auto e = std::make_unique<Entry>();
  e->kind = TweenKind::Scale;
  e->target = Ref<Object>(target);
  e->hasTarget = true;
  e->to = to;
  e->duration = duration;
  return Add(std::move(e));
}

Tween TweenManager::RotateZTo(Object& target, float degrees, double duration) {
  auto e = std::make_unique<Entry>();
  e->kind = TweenKind::RotateZ;
  e->target = Ref<Object>(target);
  e->hasTarget = true;
  e->toValue = degrees;
  e->duration = duration;
  return Add(std::move(e));
}

Tween TweenManager::Value(float from, float to, double duration, std::function<void(float)> onValue) {
  auto e = std::make_unique<Entry>();
  e->kind = TweenKind::Value;
  e->fromValue = from;
  e->toValue = to;
  e->duration = duration;
  e->onValue = std::move(onValue);
  return Add(std::move(e));
}

Tween TweenManager::Value(Object& owner, float from, float to, double duration,
                          std::function<void(float)> onValue) {
  Tween t = Value(from, to, duration, std::move(onValue));
  // The other overload has already stored the entry, so the owner is attached by looking it up
  // again.
  if (auto* e = Find(t.id())) {
    e->target = Ref<Object>(owner);
    e->hasTarget = true;
  }
  return t;
}

// Runs once, on the first tick after the delay or from a completing Kill, so the start is where
// the object is then and not where it was at creation. Kinds other than Value use the target
// without a check; callers make sure it is alive.
void TweenManager::Begin(Entry& e) {
  e.begun = true;
  Object* o = e.target.get();
  double distance = 0.0;
  switch (e.kind) {
    case TweenKind::Move:
      e.from = e.local ? o->localPosition() : o->position();
      distance = glm::length(e.to - e.from);
      break;
    case TweenKind::Path: {
      std::vector<Vec3> points;
      points.push_back(e.local ? o->localPosition() : o->position());
      points.insert(points.end(), e.controlPoints.begin(), e.controlPoints.end());
      // Two points stay a straight line. Three give 20 samples, and with the start in front the
      // polyline has 21 points.
      if (e.pathType == PathType::CatmullRom && points.size() > 2) {
        // Ten samples a section, with the start itself in front.
        e.polyline = {points.front()};
        auto sampled = SampleCatmullRom(points, static_cast<int>(points.size() - 1) * 10);
        e.polyline.insert(e.polyline.end(), sampled.begin(), sampled.end());
      } else {
        e.polyline = points;
      }
      // Running totals let Apply place the object by distance, so uneven spacing between points
      // does not alter its speed.
      e.lengths.assign(e.polyline.size(), 0.0f);
      for (std::size_t i = 1; i < e.polyline.size(); ++i)
        e.lengths[i] = e.lengths[i - 1] + glm::length(e.polyline[i] - e.polyline[i - 1]);
      distance = e.lengths.back();
      break;
    }
    case TweenKind::Scale:
      e.from = o->localScale();
      distance = glm::length(e.to - e.from);
      break;
    case TweenKind::RotateZ:
      e.fromValue = o->localAngleZ();
      distance = std::abs(e.toValue - e.fromValue);
      break;
    case TweenKind::Value:
      distance = std::abs(e.toValue - e.fromValue);
      break;
  }
  // A distance of 6 at speed 3 becomes 2 seconds. A speed of zero or less becomes a zero duration,
  // which Step finishes on the first active tick.
  if (e.speedBased) e.duration = e.duration > 0.0 ? distance / e.duration : 0.0;
  e.durationTicks = SecondsToTicks(e.duration);
}

// Takes linear progress and eases it here. The update callback comes last, so it sees the value
// already written.
void TweenManager::Apply(Entry& e, float t) {
  const float k = EaseValue(e.ease, t);
  Object* o = e.target.get();
  switch (e.kind) {
    case TweenKind::Move: {
      Vec3 p = e.from + (e.to - e.from) * k;
      if (e.local) o->SetLocalPosition(p); else o->SetPosition(p);
      break;
    }
    case TweenKind::Path: {
      const float want = e.lengths.back() * k;
      // Finds the segment holding the wanted distance. With lengths 0, 3, 7 and k = 0.5, want is
      // 3.5, i is 2 and f is 0.5 / 4 = 0.125. The minimum of 1 guarantees a point before it.
      auto it = std::lower_bound(e.lengths.begin(), e.lengths.end(), want);
      std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - e.lengths.begin()));
      // Reached when the ease overshoots the total length, or when the path has only its start
      // point; in that case i becomes 0 and the object stays there.
      if (i >= e.polyline.size()) i = e.polyline.size() - 1;
      Vec3 p = e.polyline[i];
      if (i > 0) {
        const float seg = e.lengths[i] - e.lengths[i - 1];
        // Repeated points make a segment of zero length, so the division is skipped. The clamp
        // below holds overshooting eases at the ends of the path.
        const float f = seg > 0.0f ? (want - e.lengths[i - 1]) / seg : 1.0f;
        p = e.polyline[i - 1] + (e.polyline[i] - e.polyline[i - 1]) * glm::clamp(f, 0.0f, 1.0f);
      }
      if (e.local) o->SetLocalPosition(p); else o->SetPosition(p);
      break;
    }
    case TweenKind::Scale: o->SetLocalScale(e.from + (e.to - e.from) * k); break;
    case TweenKind::RotateZ: o->SetLocalAngleZ(e.fromValue + (e.toValue - e.fromValue) * k); break;
    case TweenKind::Value:
      if (e.onValue) e.onValue(e.fromValue + (e.toValue - e.fromValue) * k);
      break;
  }
  if (e.onUpdate) e.onUpdate();
}

void TweenManager::Finish(Entry& e, bool runCompletion) {
  // Marked before the callback runs, so inside it the tween is already inactive and killing it
  // again has no effect.
  e.dead = true;
  if (runCompletion && e.onComplete) {
    auto callback = std::move(e.onComplete);
    callback();
  }
}

void TweenManager::Step() {
  ++stepping_;
  // Fixed before the walk: tweens added by callbacks land beyond it and first advance in the next
  // Step. Adding may move the vector's storage, but each entry has its own allocation, so the
  // reference below stays valid.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.dead) continue;
    if (e.hasTarget && !e.target) {
      e.dead = true;  // its object is gone: no value, no completion
      continue;
    }
    ++e.elapsed;
    if (e.elapsed <= e.delayTicks) continue;
    if (!e.begun) Begin(e);
    const Tick t = e.elapsed - e.delayTicks;
    // Without a duration there is nothing to repeat, so the end value is applied once whatever the
    // loop count, and the division below is avoided.
    if (e.durationTicks <= 0) {
      Apply(e, 1.0f);
      Finish(e, true);
      continue;
    }
    // Subtracting 1 keeps the last tick of a loop inside it. With 12 ticks, t = 12 is loop 0 at 12
    // / 12, so the end value is shown; t = 13 is loop 1 at 1 / 12.
    const Tick loop = (t - 1) / e.durationTicks;  // the loop this tick belongs to
    const Tick within = t - loop * e.durationTicks;
    float f = static_cast<float>(static_cast<double>(within) / static_cast<double>(e.durationTicks));
    // Reversed before easing, so the way back retraces the same curve: 3 of 12 ticks gives 0.75.
    if (e.loopType == LoopType::PingPong && loop % 2 == 1) f = 1.0f - f;
    if (e.hasTarget && !e.target) {
      e.dead = true;
      continue;
    }
    Apply(e, f);
    if (e.loops > 0 && loop + 1 >= e.loops && within == e.durationTicks) Finish(e, true);
  }
  --stepping_;
  // A callback may call Step again; only the outermost call may erase, or the outer walk would
  // lose its indices and its current entry.
  if (stepping_ == 0)
    std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

void TweenManager::Kill(TweenId id, bool complete) {
  Entry* e = Find(id);
  if (!e) return;
  if (complete && (!e->hasTarget || e->target)) {
    // A tween killed during its delay has no start value or path lengths yet, and Apply needs
    // them.
    if (!e->begun) Begin(*e);
    // An even number of back-and-forth loops ends where it began: two loops go out and return.
    const bool backwards = e->loopType == LoopType::PingPong && e->loops > 0 && e->loops % 2 == 0;
    Apply(*e, backwards ? 0.0f : 1.0f);
    Finish(*e, true);
  } else {
    e->dead = true;
  }
}

void TweenManager::KillTweensOf(const Object& target, bool complete) {
  // Ids are collected first because completion callbacks may change the list. Each is looked up
  // afresh, so one already ended by an earlier callback is skipped.
  std::vector<TweenId> ids;
  for (auto& e : entries_)
    if (!e->dead && e->hasTarget && e->target.get() == &target) ids.push_back(e->id);
  for (TweenId id : ids) Kill(id, complete);
}

bool TweenManager::IsActive(TweenId id) const { return Find(id) != nullptr; }

std::size_t TweenManager::count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

}  // namespace cp
