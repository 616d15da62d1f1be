// The marker stream: markers one after another along the waypoints read for each marker, and the
// bonus and coin streams of a level that share it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/LevelFixture.h"
#include "enemies/SpawnAndMoveObjects.h"
#include "level/MonoUtils.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace {

nlohmann::json Markers(cp::Scene& scene) {
  nlohmann::json d = nlohmann::json::object();
  scene.debug().WriteDump(d);
  return d["markers"];
}

TEST(SpawnAndMoveObjects, MarkersFollowTheWaypointsOfTheirOwnMomentAndGoAtTheEnd) {
  cp::Engine engine;
  cp::Scene& scene = engine.scene();
  scene.RegisterTemplate("Marker", [](cp::Object&) {});
  auto& stream = scene.CreateObject("Stream").Add<SpawnAndMoveObjects>();
  stream.marker = "Marker";
  stream.quality = 3;
  stream.gapTime = 0.5f;
  stream.tweenArgs.speed = 2.0f;
  stream.path = {{0, 0, 0}, {4, 0, 0}};  // used while no waypoints are given
  stream.Spawn();
  engine.RunUntil(0.55);
  nlohmann::json m = Markers(scene);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0]["kind"], "Marker");
  EXPECT_NEAR(m[0]["pos"][0].get<double>(), 1.1, 0.1);
  EXPECT_NEAR(m[1]["pos"][0].get<double>(), 0.1, 0.1);
  // A new way during the stream: the marker still to come takes it, those on their way keep theirs.
  stream.SetWaypoints({{0, 5, 0}, {0, 9, 0}});
  engine.RunUntil(1.05);
  m = Markers(scene);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_NEAR(m[0]["pos"][1].get<double>(), 0.0, 1e-4);
  EXPECT_NEAR(m[2]["pos"][0].get<double>(), 0.0, 1e-4);
  EXPECT_NEAR(m[2]["pos"][1].get<double>(), 5.1, 0.1);
  EXPECT_EQ(stream.spawned(), 3);
  // 4 units at 2 a second: the first is gone after 2 s, the last (sent at 1 s) after 3 s.
  engine.RunUntil(2.1);
  EXPECT_EQ(Markers(scene).size(), 2u);
  engine.RunUntil(3.1);
  EXPECT_TRUE(Markers(scene).empty());
}

TEST(SpawnAndMoveObjects, ABonusFliesItsMarkersToTheScoreAndArrivesWithThem) {
  testsupport::LevelGame g(1, {{1, testsupport::LevelJson(1, {"1 2 3 1 2 3 1 2 3 1 2 3"}, 100000, 0.3f, {8.0f})}});
  g.RunFor(0.2);
  const cp::Vec3 target = MonoUtils::instance->scoreMoveTarget;
  const cp::Vec3 start = target + cp::Vec3(0.0f, -7.0f, 0.0f);
  g.main().GiveCompliment(start, 20000);  // what a boss gives when it falls
  g.engine.Step();
  const nlohmann::json m = Markers(g.scene());
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0]["kind"], MonoUtils::instance->scoreMarker);
  EXPECT_NEAR(m[0]["pos"][0].get<double>(), start.x, 0.3);
  EXPECT_NEAR(m[0]["pos"][1].get<double>(), start.y, 0.3);
  g.RunFor(0.5);
  EXPECT_EQ(Markers(g.scene()).size(), 6u);
  EXPECT_EQ(ScoreNumber::instance->Number(), 0);
  g.RunFor(0.6);  // 7 units at 7 a second
  EXPECT_EQ(ScoreNumber::instance->Number(), 20000);
  g.RunFor(2.0);
  EXPECT_TRUE(Markers(g.scene()).empty());
}

}  // namespace
