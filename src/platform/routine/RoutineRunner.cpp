/*
 * Keeps one entry per started routine and drives it from start to end. Start runs it to its first
 * wait, Step resumes the due ones, and Resume passes those that ended, failed or were cancelled to
 * Finish, which destroys the coroutine. An entry with no valid routine is dead; Compact removes it
 * once no SteppingScope is open, so indexes stay good during a pass.
 */
#include "platform/routine/RoutineRunner.h"

#include <algorithm>

#include "platform/scene/Object.h"

namespace cp {

RoutineRunner::~RoutineRunner() = default;

RoutineId RoutineRunner::Start(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return 0;
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = &owner;
  entry->life = owner.life();
  auto& promise = routine.handle().promise();
  promise.runner = this;
  promise.leaf = routine.handle();
  entry->routine = std::move(routine);
  ++owner.liveRoutines_;
  Entry& ref = *entry;
  const RoutineId id = ref.id;
  entries_.push_back(std::move(entry));
  {
    SteppingScope scope(*this);  // keeps `ref` in place while it runs
    Resume(ref);
  }
  return id;
}

void RoutineRunner::Resume(Entry& entry) {
  auto& root = entry.routine.handle().promise();
  entry.running = true;
  root.leaf.resume();
  entry.running = false;
  if (root.error) {
    // The promise lives in the coroutine frame that Finish destroys, so the error is copied out
    // first.
    auto error = root.error;
    Finish(entry);
    std::rethrow_exception(error);
  }
  if (root.finished || entry.cancelled) Finish(entry);
}

void RoutineRunner::Cancel(Entry& entry) {
  if (entry.cancelled || !entry.routine.valid()) return;
  entry.cancelled = true;
  // A routine that stops its own owner ends at its next wait; any other frame goes at once.
  if (!entry.running) Finish(entry);
}

void RoutineRunner::Finish(Entry& entry) {
  if (!entry.routine.valid()) return;
  entry.routine.Reset();
  entry.cancelled = true;
  // The owner may already be gone; the shared life token tells without touching it.
  if (entry.life->alive) --entry.owner->liveRoutines_;
  if (stepping_ == 0) Compact();
}

void RoutineRunner::Compact() {
  std::erase_if(entries_, [](const auto& e) { return !e->routine.valid(); });
}

void RoutineRunner::Stop(RoutineId id) {
  for (auto& e : entries_)
    if (e->id == id) Cancel(*e);
}

void RoutineRunner::StopAllOf(const Behaviour& owner) {
  if (owner.liveRoutines_ == 0) return;
  SteppingScope scope(*this);
  // By index, since destroying a frame runs its locals' destructors, and one that starts a routine
  // would grow the vector and break iterators.
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->owner == &owner) Cancel(*entries_[i]);
}

void RoutineRunner::StopAllUnder(const Object& root) {
  SteppingScope scope(*this);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (!e.routine.valid()) continue;
    if (!e.life->alive || &e.owner->object() == &root || e.owner->object().IsDescendantOf(root))
      Cancel(e);
  }
}

void RoutineRunner::Step() {
  const Tick now = clock_.Now();
  SteppingScope scope(*this);
  // Routines started during this pass have already run up to their first wait.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (!e.routine.valid()) continue;
    if (!e.life->alive || !e.owner->object().activeInHierarchy()) {
      Cancel(e);
      continue;
    }
    auto& root = e.routine.handle().promise();
    if (root.wakeTick > now) continue;
    // While the condition fails, wakeTick stays due, so the condition is checked again at the next
    // step.
    if (root.until && !root.until()) continue;
    root.until = nullptr;
    Resume(e);
  }
}

std::size_t RoutineRunner::count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->routine.valid(); }));
}

}  // namespace cp
