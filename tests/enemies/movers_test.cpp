// Movers, turners, pins and creators on the real engine, and their level-file form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/LevelFixture.h"
#include "content/levels/LevelFile.h"
#include "enemies/Movers.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace {

using cp::Vec3;

// The engine has to stay declared before the scene: members are set up in that order, and the
// reference is taken from the engine.
struct World {
  cp::Engine engine;
  cp::Scene& scene = engine.scene();
  cp::Object& Make(const Vec3& at = Vec3(0.0f)) {
    cp::Object& o = scene.CreateObject("Mover");
    o.SetPosition(at);
    return o;
  }
};

// The index each tween heads for, as the follower picks them.
std::vector<int> Indices(MoveOnPath& p, cp::Engine& engine, double seconds) {
  // The list opens with the index already being headed for, and a new entry is added when a frame
  // ends with a different one. Two changes within one frame would show as one. The time is counted
  // from the moment of the call, not from the start of the engine.
  std::vector<int> seen{p.currentIndex};
  const double end = engine.clock().Time() + seconds;
  while (engine.clock().Time() < end) {
    engine.Step();
    if (p.currentIndex != seen.back()) seen.push_back(p.currentIndex);
  }
  return seen;
}

TEST(MoveOnPath, PingPongAlternatesBetweenTwoPoints) {
  World w;
  cp::Object& o = w.Make({0, 0, 0});
  auto& p = o.Add<MoveOnPath>();
  p.paths = {{0, 0, 0}, {1, 0, 0}};
  p.tweenArgs.speed = 10.0f;  // 0.1 s a leg
  p.tweenArgs.loopType = TweenArgs::LoopType::pingPong;
  // One step lets the mover start, so the list begins with 1, the point headed for, and not with
  // 0. In 0.75 s seven legs of 0.1 s are finished, which gives seven changes after the first
  // entry: eight in all.
  w.engine.Step();
  EXPECT_EQ(Indices(p, w.engine, 0.75), (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
}

TEST(MoveOnPath, LoopGoesRoundAndNoneStopsAtTheEnd) {
  for (auto loop : {TweenArgs::LoopType::loop, TweenArgs::LoopType::none}) {
    World w;
    cp::Object& o = w.Make({0, 0, 0});
    auto& p = o.Add<MoveOnPath>();
    p.paths = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    p.tweenArgs.speed = 10.0f;
    p.tweenArgs.loopType = loop;
    w.engine.Step();
    // A round takes about 0.34 s, so the second ends near 0.68 s. Stopping at 0.65 s keeps the
    // next 1 out of the list; a longer run would need a longer expected list.
    const auto seen = Indices(p, w.engine, 0.65);
    if (loop == TweenArgs::LoopType::loop) {
      EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2, 0}));  // legs of 0.1, 0.1 and 0.14 s
    } else {
      EXPECT_EQ(seen, (std::vector<int>{1, 2}));
      EXPECT_FALSE(p.moving());
      EXPECT_NEAR(glm::length(o.position() - Vec3(1, 1, 0)), 0.0f, 1e-4f);
    }
  }
}

// One point is nowhere to go, whatever the loop type: going back and forth over it must not step
// off the list.
TEST(MoveOnPath, ASinglePointNeverMoves) {
  for (auto loop : {TweenArgs::LoopType::none, TweenArgs::LoopType::loop, TweenArgs::LoopType::pingPong}) {
    World w;
    cp::Object& o = w.Make({2, 3, 0});
    auto& p = o.Add<MoveOnPath>();
    p.paths = {{2, 3, 0}};
    p.tweenArgs.loopType = loop;
    w.engine.RunUntil(1.0);
    // The index must stay on the one point there is: both 1 and -1 would lie outside the list.
    EXPECT_EQ(p.currentIndex, 0);
    EXPECT_FALSE(p.moving());
    EXPECT_EQ(o.position(), Vec3(2, 3, 0));
  }
}

TEST(MoveOnLine, GoesToTheFirstPointThenBackAndForth) {
  World w;
  cp::Object& o = w.Make({0, -1, 0});
  auto& l = o.Add<MoveOnLine>();
  // The object starts one unit below pointA, off the line, so the way to the first point is a move
  // of its own: 1 unit at 4 a second is 0.25 s.
  l.pointA = {0, 0, 0};
  l.pointB = {2, 0, 0};
  l.tweenArgs.speed = 4.0f;
  w.engine.RunUntil(0.25 + 0.02);  // at pointA after 0.25 s
  EXPECT_NEAR(o.position().y, 0.0f, 1e-4f);
  // The minimum starts above any x on the line, so the first position sampled replaces it.
  float maxX = 0.0f, minXAfter = 10.0f;
  while (w.engine.clock().Time() < 2.0) {
    w.engine.Step();
    maxX = std::max(maxX, o.position().x);
    // The line is 2 units, 0.5 s a leg: pointB is reached at about 0.75 s and pointA again at 1.25
    // s. Sampling from 1.0 s leaves out the start, where x is 0 too and would pass without any
    // return.
    if (w.engine.clock().Time() > 1.0) minXAfter = std::min(minXAfter, o.position().x);
  }
  EXPECT_NEAR(maxX, 2.0f, 0.05f);
  EXPECT_NEAR(minXAfter, 0.0f, 0.05f);  // it came back
}

TEST(MovingEme, ThreePointsMirrorOnlyOnTheWayBack) {
  World w;
  cp::Object& o = w.Make({0, 0, 0});
  auto& m = o.Add<MovingEme>();
  m.pos1 = {0, 0, 0};
  m.pos2 = {1, 0, 0};
  m.pos3 = {1, 1, 0};  // a triangle: the way back does not cross pos2
  m.startPos = m.pos1;
  m.speed = 6.0f;  // a leg in 1/6 s: 10 frames
  // Out: pos1 -> pos2 -> pos3 unmirrored; back: pos3 -> pos1 mirrored.
  bool mirroredOut = false, unmirroredBack = false, backSeen = false;
  // A round is 10 frames, 10 frames and about 14 for the slanted way back, 34 together. Frame 60
  // is therefore some 26 frames into the second round, on the way back, and the flipped scale
  // checked at the end depends on that.
  for (int frame = 0; frame < 60; ++frame) {
    w.engine.Step();
    const bool goingBack = m.nextPos == m.pos1;
    // Frames with the body exactly on pos1 or pos3 are left out where the heading changes, so the
    // test does not fix which way it faces at the moment of turning.
    if (goingBack && o.position() != m.pos1) {
      backSeen = true;
      // The flags gather over all frames: one wrong frame is enough to fail the test, even if
      // later ones are right.
      unmirroredBack |= !m.mirrored();
    } else if (!goingBack && o.position() != m.pos3) {
      mirroredOut |= m.mirrored();
    }
  }
  // Without this check a mover that never turned back would pass, as unmirroredBack would simply
  // stay false.
  EXPECT_TRUE(backSeen);
  EXPECT_FALSE(mirroredOut);
  EXPECT_FALSE(unmirroredBack);
  EXPECT_LT(o.localScale().x, 0.0f);  // the body is flipped while mirrored
}

TEST(MovingEme, TwoPointsTurnAtEachEnd) {
  World w;
  cp::Object& o = w.Make({0, 0, 0});
  auto& m = o.Add<MovingEme>();
  m.pos1 = {0, 0, 0};
  m.pos2 = {1, 0, 0};
  // With this set the way has two points and pos3 is not given. The unit between them takes 1/6 s,
  // so 0.1 s falls on the way out and 0.25 s on the way back, which ends at about 0.33 s.
  m.haidiem = true;
  m.speed = 6.0f;
  w.engine.RunUntil(0.1);
  EXPECT_FALSE(m.mirrored());
  EXPECT_EQ(m.nextPos, m.pos2);
  w.engine.RunUntil(0.25);
  EXPECT_TRUE(m.mirrored());
  EXPECT_EQ(m.nextPos, m.pos1);
}

// Copies are counted inside the template's own function, so made tells how often the template was
// really built, apart from the creator's own count. That function holds a pointer to this struct,
// so a Creator must not be copied or moved while its scene lives.
struct Creator {
  World w;
  int made = 0;
  InstantiateObject* c = nullptr;
  explicit Creator(bool repeat, bool infinity, int numRepeat, float gapTime) {
    w.scene.RegisterTemplate("Thing", [this](cp::Object& root) {
      ++made;
      root.SetTag("Thing");
    });
    cp::Object& o = w.Make({1, 2, 0});
    // The creator is scaled by 3 so that a copy taking over its scale would show; a copy is
    // expected to have a local scale of 1.
    o.SetLocalScale(Vec3(3.0f));
    c = &o.Add<InstantiateObject>();
    c->gameObj = "Thing";
    c->delayTime = 0.5f;
    c->repeat = repeat;
    c->infinity = infinity;
    c->numRepeat = numRepeat;
    c->gapTime = gapTime;
  }
};

TEST(InstantiateObject, NumRepeatTwoMakesThreeCopiesGapTimeApart) {
  Creator k(true, false, 2, 1.0f);
  std::vector<double> when;
  // Six seconds run well past the last copy at 2.5 s, so a fourth one at 3.5 s would be caught.
  for (int frame = 0; frame < 60 * 6; ++frame) {
    const int before = k.made;
    k.w.engine.Step();
    if (k.made != before) when.push_back(k.w.engine.clock().Time());
  }
  ASSERT_EQ(when.size(), 3u);
  EXPECT_NEAR(when[0], 0.5, 1e-6);
  EXPECT_NEAR(when[1], 1.5, 1e-6);
  EXPECT_NEAR(when[2], 2.5, 1e-6);
  // Copies are children at the creator's place with a scale of their own.
  cp::Object* copy = k.w.scene.FindWithTag("Thing");
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(glm::length(copy->position() - Vec3(1, 2, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(copy->localScale(), Vec3(1.0f));
  EXPECT_NE(copy->parent(), nullptr);
}

TEST(InstantiateObject, OnceOrForEver) {
  Creator once(false, true, 0, 0.0f);
  // With repeat off, infinity has no effect and a gapTime of 0 does no harm: one copy is made.
  once.w.engine.RunUntil(5.0);
  EXPECT_EQ(once.made, 1);
  Creator always(true, true, 0, 0.5f);
  always.w.engine.RunUntil(5.0);
  EXPECT_EQ(always.made, 10);  // 0.5, 1.0, ... 5.0
}

TEST(InstantiateObject, RepeatWithoutGapTimeCreatesNothing) {
  Creator k(true, true, 0, 0.0f);
  k.w.engine.RunUntil(3.0);
  // Not even the first copy, due after the delay of 0.5 s, is made when repeat is on and gapTime
  // is 0.
  EXPECT_EQ(k.made, 0);
  EXPECT_EQ(k.c->made(), 0);
}

TEST(Turners, RotatePinAndClamp) {
  World w;
  cp::Object& parent = w.Make();
  parent.Add<CRotate>().speed = 90.0f;
  cp::Object& child = w.scene.CreateObject("Child", &parent);
  child.Add<DontRotate>();
  cp::Object& box = w.Make({0, 0, 0.5f});
  // The clamp is added before the circle on purpose of the check: it must have the last word even
  // though it comes first on the object.
  auto& lim = box.Add<LimitPosition>();
  lim.minXAndY = {-1, -1};
  lim.maxXAndY = {1, 1};
  auto& circle = box.Add<MoveOnCircle>();
  circle.radius = 3.0f;
  // At speed 0 the circle keeps the box at one spot, x 3 and y 0, so the clamped result is exact:
  // x is cut to 1 and y is left alone.
  circle.speed = 0.0f;
  w.engine.RunUntil(1.0);
  // The allowance of 2 degrees covers one frame of turning, which is 1.5 degrees at 90 a second.
  EXPECT_NEAR(parent.angleZ(), 90.0f, 2.0f);
  EXPECT_NEAR(child.angleZ(), 0.0f, 1e-3f);
  // The circle put it at x 3 in the update; the clamp runs after every update.
  EXPECT_NEAR(box.position().x, 1.0f, 1e-6f);
  EXPECT_NEAR(box.position().y, 0.0f, 1e-6f);
}

TEST(DestroyAfterTime, RemovesItsObjectLater) {
  World w;
  cp::Object& o = w.Make();
  o.Add<DestroyAfterTime>().time = 1.0f;
  // The reference turns false once the object is gone; o itself must not be used after that.
  const cp::Ref<cp::Object> ref(o);
  w.engine.RunUntil(0.9);
  EXPECT_TRUE(ref);
  w.engine.RunUntil(1.1);
  EXPECT_FALSE(ref);
}

// --- the level-file form ---

nlohmann::json LevelWith(const nlohmann::json& movers) {
  // A valid level gets its object list replaced by one Decoration carrying the movers, so faults
  // in them belong to quad.objects[0].
  nlohmann::json level = nlohmann::json::parse(testsupport::LevelJson(1, {"1 2 3"}));
  level["quad"]["objects"] = nlohmann::json::array(
      {{{"template", "Decoration"}, {"position", {0.0, 1.0}}, {"settings", {{"look", "Ruby"}}}, {"movers", movers}}});
  return level;
}

TEST(LevelMovers, BadEntriesAreRefusedNamingTheField) {
  using nlohmann::json;
  // The expected texts are parts of messages, cut to what tells the case apart. The gameObj rows
  // show that a nested template is checked as well, with its own settings path. The last row gives
  // an object where a list belongs, so the fault names movers without an index.
  const std::pair<json, const char*> cases[] = {
      {json::array({{{"kind", "MoveOnPath"}, {"paths", json::array()}}}), "movers[0].paths: expected a list of at least 1 point"},
      {json::array({{{"kind", "MoveOnPath"}}}), "movers[0].paths: expected a list of at least 1 point, found nothing"},
      {json::array({{{"kind", "MoveOnCircle"}, {"center", {0, 0}}, {"radius", "NaN"}}}), "movers[0].radius: expected a radius"},
      {json::array({{{"kind", "Teleport"}}}), "movers[0].kind: expected one of MovingEme"},
      {json::array({{{"kind", "CRotate"}, {"speed", 1}, {"sped", 2}}}), "movers[0].sped: unknown field of a CRotate"},
      {json::array({{{"kind", "MoveOnLine"}, {"pointA", {0, 0}}, {"pointB", {1}}}}), "movers[0].pointB: expected a point"},
      {json::array({{{"kind", "MoveOnPath"}, {"paths", {{0, 0}}}, {"loopType", "bounce"}}}),
       "movers[0].loopType: expected one of none, loop, pingPong"},
      {json::array({{{"kind", "InstantiateObject"}, {"gameObj", {{"template", "Nothing"}}}}}), "movers[0].gameObj: expected"},
      {json::array({{{"kind", "InstantiateObject"}, {"gameObj", {{"template", "Decoration"}, {"settings", {{"scale", -1}}}}}}}),
       "movers[0].gameObj.settings.scale: expected a number above 0"},
      {json{{"kind", "CsRotate"}}, "quad.objects[0].movers: expected a list of movers"},
  };
  for (const auto& [movers, message] : cases) {
    const content::LevelLoad load = content::ParseLevel(LevelWith(movers).dump(), "Level_1.json");
    EXPECT_FALSE(load.ok()) << movers.dump();
    EXPECT_NE(load.Message().find(message), std::string::npos) << movers.dump() << "\n" << load.Message();
    EXPECT_NE(load.Message().find("Level_1.json: "), std::string::npos);
  }
}

TEST(LevelMovers, MoversFromTheFileRunInTheLevel) {
  using nlohmann::json;
  const json movers = json::array(
      {{{"kind", "MoveOnCircle"}, {"center", {0.0, 1.0}}, {"radius", 1.5}, {"speed", 2.0}},
       {{"kind", "InstantiateObject"},
        {"gameObj", {{"template", "Decoration"}, {"settings", {{"look", "Star"}}}}},
        {"repeat", true},
        {"infinity", false},
        {"numRepeat", 2},
        {"gapTime", 0.5},
        {"isChild", false}},
       {{"kind", "InstantiateObject"}, {"gameObj", {{"template", "Decoration"}}}, {"repeat", true}}});
  // The third mover repeats without a gap time, yet the level must load: that mistake shows when
  // the creator runs, not when the file is read.
  ASSERT_TRUE(content::ParseLevel(LevelWith(movers).dump(), "Level_1.json").ok());
  testsupport::LevelGame game(1, {{1, LevelWith(movers).dump()}});
  game.engine.RunUntil(3.0);
  auto* circle = game.scene().FindFirst<MoveOnCircle>();
  ASSERT_NE(circle, nullptr);
  // The distance from the centre equals the radius wherever the object is on its circle, so the
  // check does not depend on the speed or the time.
  EXPECT_NEAR(glm::length(circle->object().position() - Vec3(0, 1, 0)), 1.5f, 1e-4f);
  const auto creators = game.scene().FindAll<InstantiateObject>();
  ASSERT_EQ(creators.size(), 2u);
  // The creators are expected in file order. The first makes one copy and two repeats, three in
  // all.
  EXPECT_EQ(creators[0]->made(), 3);
  EXPECT_EQ(creators[1]->made(), 0);  // repeat without gap time: the error, nothing made
}

}  // namespace
