// Tweens in whole ticks, and the path sampling the chains' waypoints come from.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/Engine.h"
#include "platform/tween/CatmullRom.h"
#include "platform/tween/TweenManager.h"

namespace {

using cp::Engine;
using cp::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Tween, MoveEndsExactlyAfterItsDurationAndRunsItsCompletionOnce) {
  Engine engine;
  engine.Step();
  cp::Object& o = engine.scene().CreateObject("o");
  int completions = 0;
  engine.scene().tweens().MoveTo(o, {1.2f, 0, 0}, 0.2).OnComplete([&] { ++completions; });
  for (int i = 0; i < 6; ++i) engine.Step();
  ExpectNear(o.position(), {0.6f, 0, 0});
  for (int i = 0; i < 5; ++i) engine.Step();
  EXPECT_EQ(completions, 0);
  engine.Step();  // the 12th frame
  EXPECT_EQ(completions, 1);
  ExpectNear(o.position(), {1.2f, 0, 0});
  for (int i = 0; i < 5; ++i) engine.Step();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(engine.scene().tweens().count(), 0u);
}

TEST(Tween, SpeedBasedPathAndDelay) {
  Engine engine;
  engine.Step();
  cp::Object& o = engine.scene().CreateObject("o");
  bool done = false;
  // 3 units at 6 units a second: half a second, after a quarter-second delay.
  engine.scene().tweens().MovePath(o, {{1, 0, 0}, {1, 2, 0}}, 6.0).SetSpeedBased().SetDelay(0.25).OnComplete([&] {
    done = true;
  });
  for (int i = 0; i < 15; ++i) engine.Step();
  ExpectNear(o.position(), {0, 0, 0});
  for (int i = 0; i < 15; ++i) engine.Step();
  ExpectNear(o.position(), {1, 0.5f, 0});
  for (int i = 0; i < 14; ++i) engine.Step();
  EXPECT_FALSE(done);
  engine.Step();
  EXPECT_TRUE(done);
  ExpectNear(o.position(), {1, 2, 0});
}

TEST(Tween, PingPongValueWithEaseAndKill) {
  Engine engine;
  engine.Step();
  std::vector<float> values;
  bool done = false;
  engine.scene().tweens().Value(0.0f, 1.0f, 0.5, [&](float v) { values.push_back(v); })
      .SetLoops(2, cp::LoopType::PingPong)
      .OnComplete([&] { done = true; });
  for (int i = 0; i < 60; ++i) engine.Step();
  ASSERT_EQ(values.size(), 60u);
  EXPECT_FLOAT_EQ(values[29], 1.0f);
  EXPECT_FLOAT_EQ(values[44], 0.5f);
  EXPECT_FLOAT_EQ(values[59], 0.0f);
  EXPECT_TRUE(done);

  float eased = -1.0f;
  cp::Tween t = engine.scene().tweens().Value(0.0f, 1.0f, 1.0, [&](float v) { eased = v; }).SetEase(cp::Ease::InQuad);
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_NEAR(eased, 0.25f, 1e-6f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  engine.Step();
  EXPECT_NEAR(eased, 0.25f, 1e-6f);
}

TEST(Tween, DiesWithItsObjectWithoutCompleting) {
  Engine engine;
  engine.Step();
  cp::Object& o = engine.scene().CreateObject("o");
  bool done = false;
  engine.scene().tweens().ScaleTo(o, Vec3(0.0f), 0.4).OnComplete([&] { done = true; });
  engine.Step();
  engine.scene().Destroy(o);
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_FALSE(done);
  EXPECT_EQ(engine.scene().tweens().count(), 0u);
}

TEST(CatmullRom, WaypointsMatchValuesWorkedOutByHand) {
  // p = (0,0) (1,1) (2,0): k = (3 + 2) × 5 = 25 points at t = j/25.
  const auto w = cp::SampleCatmullRomWaypoints({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  ASSERT_EQ(w.size(), 25u);
  ExpectNear(w[0], {0.08f, 0.085888f, 0});  // t = 0.04: u = 0.08 in the first section
  ExpectNear(w[4], {0.4f, 0.496f, 0});    // t = 0.2, u = 0.4
  ExpectNear(w[14], {1.2f, 0.928f, 0});   // t = 0.6, second section, u = 0.2
  ExpectNear(w[24], {2, 0, 0});           // the last point is the last control point
}

TEST(CatmullRom, OnePointClosedPathsAndCounts) {
  EXPECT_EQ(cp::SampleCatmullRomWaypoints({{3, 4, 0}}), (std::vector<Vec3>{{3, 4, 0}}));
  EXPECT_EQ(cp::SampleCatmullRomWaypoints({{0, 0, 0}, {1, 0, 0}}).size(), 20u);
  // A closed square pads with its own neighbours, so it leaves and returns smoothly.
  const std::vector<Vec3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
  const auto w = cp::SampleCatmullRomWaypoints(square);
  ASSERT_EQ(w.size(), 35u);
  ExpectNear(w.back(), {0, 0, 0});
  // Closed: q0 = p4 = (0,1), so the tangent at p1 is (p2 − p4) / 2 = (0.5, −0.5); open
  // padding would give (0.5, 0).
  const Vec3 near = cp::CatmullRomAt(square, 0.01f);
  EXPECT_LT(near.y, 0.0f);
}

}  // namespace
