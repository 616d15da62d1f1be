// Delayed tasks and the small helpers every gameplay part uses.
#include <gtest/gtest.h>

#include <map>

#include "platform/scene/Engine.h"
#include "util/CBehaviour.h"
#include "util/CExtension.h"
#include "util/CUtils.h"
#include "util/PluginExtension.h"
#include "util/Timer.h"

namespace {

// Checks timer scheduling, weighted random choice, 2D geometry and time formatting, with fixed
// inputs and seeded random generators. The timer tests attach an empty behaviour to a scene object
// as the task owner, then call Step by hand, so due times are exact tick numbers rather than
// wall-clock times.
struct Host : cp::Behaviour {};

TEST(Timer, ADelayOfZeroRunsAtTheNextFrameAndHalfASecondIsThirtyFrames) {
  cp::Engine engine;
  engine.Step();
  auto& host = engine.scene().CreateObject("h").Add<Host>();
  cp::Tick zeroAt = -1, halfAt = -1;
  // Scheduled on tick 0, after the first Step: a zero delay lands on tick 1, and 0.5 s at 60
  // frames a second on tick 30. The 40 steps below pass both.
  Timer::Schedule(host, 0.0, [&] { zeroAt = engine.clock().Now(); });
  Timer::Schedule(host, 0.5, [&] { halfAt = engine.clock().Now(); });
  EXPECT_EQ(zeroAt, -1);
  for (int i = 0; i < 40; ++i) engine.Step();
  EXPECT_EQ(zeroAt, 1);
  EXPECT_EQ(halfAt, 30);
  EXPECT_EQ(Timer::behaviour, &host);
}

TEST(Timer, ATaskWhoseOwnerIsDestroyedOrDeactivatedNeverRuns) {
  cp::Engine engine;
  engine.Step();
  auto& dialog = engine.scene().CreateObject("dialog").Add<Host>();
  auto& hidden = engine.scene().CreateObject("hidden").Add<Host>();
  int runs = 0;
  Timer::Schedule(dialog, 0.5, [&] { ++runs; });
  Timer::Schedule(hidden, 0.5, [&] { ++runs; });
  // One step leaves both tasks pending, since they need about 30 frames; the owners go away before
  // that, and 60 more steps run past the due time.
  engine.Step();
  CBehaviour::DestroyIfExist(&dialog);
  hidden.object().SetActive(false);
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_EQ(runs, 0);
  CBehaviour::DestroyIfExist<Host>(nullptr);  // nothing to destroy
}

TEST(CUtils, ChooseRandomWithProbs) {
  cp::Random random(7);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(CUtils::ChooseRandomWithProbs(random, {0.0f, 1.0f}), 1);
  std::map<int, int> counts;
  for (int i = 0; i < 4000; ++i) ++counts[CUtils::ChooseRandomWithProbs(random, {1.0f, 1.0f})];
  // An even split of 4000 draws has a standard deviation near 32, so a margin of 200 leaves ample
  // room for chance.
  EXPECT_NEAR(counts[0], 2000, 200);
  EXPECT_NEAR(counts[1], 2000, 200);
  EXPECT_EQ(CUtils::ChooseRandomWithProbs(random, {0.0f, 0.0f, 0.0f}), 2);  // nothing weighs: the last
}

TEST(CUtils, Geometry) {
  EXPECT_TRUE(CUtils::EqualVector3({1, 2, 3}, {1, 2, 3.0003f}));
  EXPECT_FALSE(CUtils::EqualVector3({1, 2, 3}, {1, 2, 3.001f}));
  // The midpoint (1, 0, 0) is pushed 1 unit along the segment's normal, giving (1, 1, 0).
  const cp::Vec3 m = CUtils::GetMiddlePoint({0, 0, 0}, {2, 0, 0}, 1.0f);
  EXPECT_NEAR(m.x, 1.0f, 1e-6f);
  EXPECT_NEAR(m.y, 1.0f, 1e-6f);  // the normal of a segment along +x is +y

  cp::Engine engine;
  EXPECT_FALSE(CUtils::IsOutOfScreen(engine.scene(), {3.5f, 6.3f, 0.0f}));
  EXPECT_TRUE(CUtils::IsOutOfScreen(engine.scene(), {3.7f, 0.0f, 0.0f}));
  // The last argument widens the bounds: x = 3.7 is outside without it, but inside with a margin
  // of 0.2.
  EXPECT_FALSE(CUtils::IsOutOfScreen(engine.scene(), {3.7f, 0.0f, 0.0f}, 0.2f));
}

TEST(PluginExtension, LookAt2DAndPositionHelpers) {
  cp::Engine engine;
  cp::Object& o = engine.scene().CreateObject("o");
  o.SetPosition({1, 1, 5});
  PluginExtension::LookAt2D(o, cp::Vec3(1, 4, 0));
  EXPECT_NEAR(o.angleZ(), 0.0f, 1e-4f);  // straight above: no turn
  PluginExtension::LookAt2D(o, cp::Vec3(1, 4, 0), 30.0f);
  EXPECT_NEAR(o.angleZ(), 30.0f, 1e-4f);
  // Zero degrees faces +y and turns are counterclockwise, so a target along +x gives -90. The
  // earlier 30 degree offset does not carry over.
  PluginExtension::LookAt2D(o, cp::Vec3(4, 1, 0));
  EXPECT_NEAR(o.angleZ(), -90.0f, 1e-4f);
  PluginExtension::SetPosition2D(o, {7, 8, 9});
  // The object keeps its own z of 5; the 9 passed in is ignored.
  EXPECT_EQ(o.position(), cp::Vec3(7, 8, 5));
  int n = 0;
  PluginExtension::Times(3, [&] { ++n; });
  EXPECT_EQ(n, 3);
  cp::Random random(3);
  for (int i = 0; i < 100; ++i) {
    // 10 varied by a fraction of 0.1 stays within 9 to 11.
    const float d = PluginExtension::DeltaPercent(random, 10.0f, 0.1f);
    EXPECT_GE(d, 9.0f);
    EXPECT_LE(d, 11.0f);
  }
}

TEST(CExtension, TimeTextDropsTheHours) {
  // 3725 s is 1 h 2 min 5 s, and only the 02:05 is shown.
  EXPECT_EQ(CExtension::TimeText("Time: ", 3725), "Time: 02:05");
  EXPECT_EQ(CExtension::TimeText("", 59), "00:59");
  EXPECT_EQ(CExtension::TimeText("", 0), "00:00");
}

}  // namespace
