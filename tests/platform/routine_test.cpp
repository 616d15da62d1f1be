// Timed routines: whole-tick waits, nesting, and owners that go away.
#include <gtest/gtest.h>

#include <vector>

#include "platform/routine/Routine.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/Engine.h"

namespace {

using cp::Engine;
using cp::Routine;

// Steps an engine tick by tick and checks when coroutines resume, how they nest and what ends
// them. Time is counted at sixty ticks to the second. A routine is started through a behaviour
// that owns it, so each test adds an empty Host to a fresh object. Starting runs the body at once
// up to its first wait, and later steps resume it. The bodies write into locals of the test
// through references, so those must live as long as the routine can still run.
struct Host : cp::Behaviour {};

Routine Mark(std::vector<cp::Tick>& marks, const cp::Clock& clock, double seconds) {
  co_await cp::WaitSeconds(seconds);
  marks.push_back(clock.Now());
}

Routine Outer(std::vector<cp::Tick>& marks, const cp::Clock& clock) {
  marks.push_back(clock.Now());
  co_await Mark(marks, clock, 0.25);
  co_await Mark(marks, clock, 0.0);
  marks.push_back(clock.Now());
  co_await cp::WaitFrame{};
  marks.push_back(clock.Now());
}

TEST(Routine, WaitsCountWholeTicks) {
  struct Case {
    // Zero and negative waits still cost one tick. 0.3f widens to slightly more than 0.3, about
    // 18.0000007 ticks, and must count as 18, where plain rounding up would give 19.
    double seconds;
    cp::Tick frames;
  } cases[] = {{0.0, 1}, {-1.0, 1}, {1.0 / 60.0, 1}, {0.3f, 18}, {0.5, 30}, {1.0, 60}, {1.2, 72}};
  for (const auto& c : cases) {
    Engine engine;
    engine.RunUntil(1.0);
    std::vector<cp::Tick> marks;
    auto& host = engine.scene().CreateObject("h").Add<Host>();
    host.StartRoutine(Mark(marks, engine.clock(), c.seconds));
    for (int i = 0; i < 100; ++i) engine.Step();
    ASSERT_EQ(marks.size(), 1u) << c.seconds;
    EXPECT_EQ(marks[0] - 60, c.frames) << c.seconds;
  }
}

TEST(Routine, NestedRoutinesRunToTheirEndBeforeTheOuterGoesOn) {
  Engine engine;
  engine.Step();
  std::vector<cp::Tick> marks;
  auto& host = engine.scene().CreateObject("h").Add<Host>();
  host.StartRoutine(Outer(marks, engine.clock()));
  for (int i = 0; i < 40; ++i) engine.Step();
  // Outer marks tick 0 as it starts. 0.25 s is 15 ticks, the zero wait adds one to reach 16, Outer
  // goes on within that same tick, and WaitFrame moves it to 17.
  EXPECT_EQ(marks, (std::vector<cp::Tick>{0, 15, 16, 16, 17}));
  EXPECT_EQ(engine.scene().routines().count(), 0u);
}

TEST(Routine, WaitUntilChecksOncePerLaterFrame) {
  Engine engine;
  engine.Step();
  bool flag = true;
  int resumedAt = -1;
  // Captures nothing, because a coroutine's frame keeps its parameters but not the closure's
  // captures.
  auto routine = [](bool& f, int& at, const cp::Clock& clock) -> Routine {
    co_await cp::WaitUntil([&f] { return f; });
    at = static_cast<int>(clock.Now());
  };
  auto& host = engine.scene().CreateObject("h").Add<Host>();
  host.StartRoutine(routine(flag, resumedAt, engine.clock()));
  EXPECT_EQ(resumedAt, -1);  // never in the frame that started it
  engine.Step();
  EXPECT_EQ(resumedAt, 1);
}

TEST(Routine, StopsForGoodWhenItsOwnerIsDestroyedOrDeactivated) {
  for (bool destroy : {true, false}) {
    Engine engine;
    engine.Step();
    std::vector<cp::Tick> marks;
    cp::Object& o = engine.scene().CreateObject("h");
    auto& host = o.Add<Host>();
    // 0.1 s is 6 ticks, so the owner goes away while the wait is pending, and the 20 steps below
    // run well past its due time.
    host.StartRoutine(Mark(marks, engine.clock(), 0.1));
    engine.Step();
    if (destroy) {
      engine.scene().Destroy(o);
    } else {
      o.SetActive(false);
      o.SetActive(true);  // reactivating does not bring it back
    }
    EXPECT_EQ(engine.scene().routines().count(), 0u);
    for (int i = 0; i < 20; ++i) engine.Step();
    EXPECT_TRUE(marks.empty()) << (destroy ? "destroyed" : "deactivated");
  }
}

TEST(Routine, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  Engine engine;
  engine.Step();
  int steps = 0;
  auto routine = [](cp::Object& o, int& n) -> Routine {
    ++n;
    o.SetActive(false);
    ++n;  // the running frame goes on to its wait
    co_await cp::WaitFrame{};
    ++n;
  };
  cp::Object& o = engine.scene().CreateObject("h");
  o.Add<Host>().StartRoutine(routine(o, steps));
  for (int i = 0; i < 3; ++i) engine.Step();
  // Both early increments happen inside StartRoutine; the third would need a resume that never
  // comes.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(engine.scene().routines().count(), 0u);
}

}  // namespace
