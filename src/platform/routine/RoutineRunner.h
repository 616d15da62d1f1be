#pragma once
// Runs the routines of a scene: resumes those whose wait is over, in the order they were started,
// and drops those whose owner is destroyed or deactivated.
#include <memory>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp {

class Object;

class RoutineRunner {
 public:
  explicit RoutineRunner(const Clock& clock) : clock_(clock) {}
  ~RoutineRunner();

  Tick Now() const { return clock_.Now(); }

  // Starts `routine` for `owner` and runs it at once up to its first wait.
  RoutineId Start(Behaviour& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAllOf(const Behaviour& owner);
  // Stops every routine owned by a behaviour on `root` or below it.
  void StopAllUnder(const Object& root);

  // Resumes every routine whose wait is over.
  void Step();

  std::size_t count() const;

 private:
  struct Entry {
    RoutineId id;
    Routine routine;
    Behaviour* owner;
    std::shared_ptr<Life> life;
    bool running = false;
    bool cancelled = false;
  };
  void Resume(Entry& entry);
  void Cancel(Entry& entry);
  void Finish(Entry& entry);
  void Compact();
  // While a pass walks the entries, finished ones are only compacted when it ends.
  struct SteppingScope {
    RoutineRunner& runner;
    explicit SteppingScope(RoutineRunner& r) : runner(r) { ++runner.stepping_; }
    ~SteppingScope() {
      if (--runner.stepping_ == 0) runner.Compact();
    }
  };

  const Clock& clock_;
  RoutineId nextId_ = 1;
  std::vector<std::unique_ptr<Entry>> entries_;
  int stepping_ = 0;
};

}  // namespace cp
