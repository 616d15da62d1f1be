// Fired balls meeting the chain on the real engine: where a ball is inserted, runs exploding and
// the gap they leave, special balls, ice and hidden balls, and the tags a ball reacts to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chain/Delete.h"
#include "chain/GameState.h"
#include "chain/QuillonUtils.h"
#include "chain/SphereContacts.h"
#include "support/LevelFixture.h"

namespace {

using testsupport::ShooterLevel;
using testsupport::T;
using V = std::vector<T>;

const cp::Vec3 X(1.0f, 0.0f, 0.0f);

const cp::Vec3 Y(0.0f, 1.0f, 0.0f);

bool InFlight() {
  return std::find(GameState::states.begin(), GameState::states.end(), GameState::State::Flying) != GameState::states.end();
}

// --- where a fired ball goes in ---

TEST(Insertion, TheNearerSpotWinsUnlessTheOtherLiesClearlyOnTheLineOfFlight) {
  // One still ball T (its pusher behind it); the front of the path is +x. A Sphere6 is fired from
  // `from` (relative to T) towards `towards` (relative to T).
  struct Case {
    const char* what;
    cp::Vec3 from, towards;
    bool ahead;
    float tocBan = 1.0f;
  };
  const float d = 3.0f;
  const Case cases[] = {
      {"straight up, off centre towards the front", {0.2f, -d, 0}, {0.2f, 0, 0}, true},
      {"straight up, off centre towards the back", {-0.2f, -d, 0}, {-0.2f, 0, 0}, false},
      {"straight up at the centre: equal spots, equal angles", {0, -d, 0}, {0, 0, 0}, false},
      {"heading for the front but hitting the back half", {-0.15f - d, -d, 0}, {-0.15f, 0, 0}, false},
      {"heading for the back but hitting the front half", {0.15f + d, -d, 0}, {0.15f, 0, 0}, true},
      // nearer the back spot (within a factor of 1.5), flying at a shallow angle towards the
      // front spot; slowed so that it is caught close to where it first touches
      {"nearer the back, but clearly flying at the front spot", {-0.08f - d * 0.866f, -0.514f - d * 0.5f, 0},
       {-0.08f, -0.514f, 0}, true, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShooterLevel level;
    level.BuildWave("1", true);
    const cp::Vec3 t = level.at(0);
    level.shooter().tocBan = c.tocBan;
    Sphere* shot = level.Fire(T::Sphere6, t + c.from, t + c.towards);
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(level.Settle());
    EXPECT_EQ(level.Types(), c.ahead ? (V{T::Sphere6, T::Sphere1, T::Pusher}) : (V{T::Sphere1, T::Sphere6, T::Pusher}));
    // Linked in, one spacing from its neighbour.
    Sphere& in = level.ball(c.ahead ? 0 : 1);
    EXPECT_EQ(in.status, Sphere::Status::Moving);
    EXPECT_NEAR(glm::length(level.at(0) - level.at(1)), Sphere::SPACING, 0.02f);
    EXPECT_EQ(level.ball(1).leader(), &level.ball(0));
  }
}

// --- runs and gaps ---

TEST(Runs, ARunOfThreeExplodesAndTheGapStopsOrRollsBack) {
  struct Case {
    const char* balls;
    int target;  // the chain ball a Sphere1 is fired at (from below, at its back half)
    int score;
    V after;
    bool rollsBack;
  };
  const Case cases[] = {
      {"2 1 1 3", 2, 156, {T::Sphere2, T::Sphere3, T::Pusher}, false},
      {"3 2 1 1 2 4", 3, 156, {T::Sphere3, T::Sphere2, T::Sphere2, T::Sphere4, T::Pusher}, true},
      // the roll-back brings three 2s together: a second explosion (156 more, and the level's
      // compliment of 1000 for a second explosion in a row)
      {"3 2 2 1 1 2 4", 4, 156 + 156 + 1000, {T::Sphere3, T::Sphere4, T::Pusher}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balls);
    ShooterLevel level;
    level.BuildWave(c.balls);
    Sphere& front = level.ball(c.target - 2);  // the front section's tail after the explosion
    cp::Ref<Sphere> frontTail(&front);
    ASSERT_NE(level.FireUpAt(T::Sphere1, level.at(c.target) - X * 0.15f + X * 0.03f), nullptr);
    ASSERT_TRUE(level.RunUntil([&] { return level.score() >= 156; }, 2.0));
    EXPECT_EQ(level.score(), 156);
    if (c.rollsBack) {
      // It holds still for a moment, then rolls back at 5.
      ASSERT_TRUE(frontTail);
      EXPECT_EQ(frontTail->speed, 0.0f);
      EXPECT_TRUE(GameState::IsReversing());
      level.RunFor(0.35);
      ASSERT_TRUE(frontTail);
      EXPECT_EQ(frontTail->direction, -1);
      EXPECT_EQ(frontTail->speed, Sphere::REVERSE_SPEED);
    } else {
      level.RunFor(0.35);
      ASSERT_TRUE(frontTail);
      EXPECT_EQ(frontTail->speed, 0.0f);
      EXPECT_FALSE(GameState::IsReversing());
    }
    // The rear part closes the gap (pushed into a stopped front, or met by a rolling one).
    ASSERT_TRUE(level.RunUntil([&] {
      return GameState::IsNormal() && level.Types() == c.after && level.ball(0).follower() &&
             level.controller().spheres.back()->GetHead() == &level.ball(0);
    }, 8.0)) << "types " << level.Types().size();
    EXPECT_EQ(level.score(), c.score);
    EXPECT_EQ(level.ball(0).direction, 1);
  }
}

// --- special fired balls ---

TEST(SpecialBalls, EachActsOnTheChainInItsOwnWay) {
  // A still chain; the ball is fired from below at ball `target` (offset along the path), or
  // with target −1 along the chain from in front of its head.
  struct Case {
    const char* what;
    const char* balls;
    T fired;
    int target;
    float offset;
    V after;
    int score;
  };
  const Case cases[] = {
      {"a multicolour ball between two colours explodes with them", "3 1 2 4", T::MultiColor, 2, 0.15f,
       {T::Sphere3, T::Sphere4, T::Pusher}, 156},
      {"a bomb on the middle one of five plain balls", "1 2 3 4 5 6 1", T::Bomb, 3, 0.0f,
       {T::Sphere1, T::Sphere1, T::Pusher}, 390},
      {"a bomb on a stone explodes nothing", "1 2 s 3 4", T::Bomb, 2, 0.0f,
       {T::Sphere1, T::Sphere2, T::Stone, T::Sphere3, T::Sphere4, T::Pusher}, 0},
      {"fire takes its colour up to the first stone and up to the pusher", "1 1 s 1 1 2 1", T::Fire, 3, 0.0f,
       {T::Sphere1, T::Sphere1, T::Stone, T::Sphere2, T::Pusher}, 0},
      {"a ghost is taken out with the ball that hits it", "1 g 2", T::Sphere1, 1, 0.0f,
       {T::Sphere1, T::Sphere2, T::Pusher}, 0},
      {"a time bomb likewise", "1 a 2", T::Sphere3, 1, 0.0f, {T::Sphere1, T::Sphere2, T::Pusher}, 0},
      {"a colour ball repaints two balls either side", "1 2 3 4 5 6", T::Color, 2, 0.0f, {}, 0},
      {"thunder passes through the whole chain", "1 2 3 4", T::Thunder, -1, 0.0f,
       {T::Sphere1, T::Sphere2, T::Sphere3, T::Sphere4, T::Pusher}, 0},
      // (the path is then clear, which has its own bonus: no score is checked)
      {"a laser clears every ball it passes", "1 2 3 4", T::Laser, -1, 0.0f, {T::Pusher}, -1},
      {"an arrow likewise", "1 2 3", T::Arrow, -1, 0.0f, {T::Pusher}, -1},
      {"an ultimate ball takes each ball it meets and its neighbours", "1 2 3 4", T::Ultimate, 1, 0.0f,
       {T::Sphere4, T::Pusher}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShooterLevel level;
    level.BuildWave(c.balls, true);
    const int c0 = Sphere::c;
    Sphere* shot = c.target < 0 ? level.Fire(c.fired, level.at(0) + X * 1.5f, level.at(0) - X * 8.0f)
                                : level.FireUpAt(c.fired, level.at(c.target) + X * c.offset);
    ASSERT_NE(shot, nullptr);
    const T colour = static_cast<T>(shot->colorIndex);  // the shot is gone afterwards
    // Balls that fly on end at the edge of the play area.
    ASSERT_TRUE(level.RunUntil([&] { return testsupport::FlyingCount(level.scene()) == 0; }, 2.0));
    ASSERT_TRUE(level.Settle());
    level.RunFor(0.1);
    if (c.score >= 0) {
      EXPECT_EQ(level.score(), c.score);
    }
    if (c.fired == T::Color) {
      // Every ball but the pusher now has the colour ball's colour; nothing explodes yet.
      ASSERT_EQ(level.Types().size(), 7u);
      for (int i = 0; i < 5; ++i) EXPECT_EQ(level.ball(i).type, colour) << i;
      EXPECT_NE(level.ball(5).type, colour);
      continue;
    }
    EXPECT_EQ(level.Types(), c.after);
    if (c.fired == T::Bomb && c.score == 0) {
      int marked = 0;
      for (const Sphere* b : level.controller().spheres) marked += b->willExplode ? 1 : 0;
      EXPECT_EQ(marked, 4) << "the stone's neighbours keep their marks";
    }
    if (std::string(c.balls).find_first_of("ga") != std::string::npos) {
      EXPECT_EQ(Sphere::c, c0 - 1);
    }
  }
}

// --- ice, hidden balls and pushers around a run ---

TEST(Runs, IceHiddenBallsAndPushersAroundAnExplodingRun) {
  {
    SCOPED_TRACE("a ball with two layers inside the run loses one and stays; the run counts it");
    ShooterLevel level;
    level.BuildWave("2 1 1 3", true);
    level.ball(1).iceLayer = 2;
    ASSERT_NE(level.FireUpAt(T::Sphere1, level.at(2) - X * 0.15f), nullptr);
    ASSERT_TRUE(level.RunUntil([&] { return level.score() > 0; }, 2.0));
    EXPECT_EQ(level.score(), 156);
    level.RunFor(0.5);
    EXPECT_EQ(level.Types(), (V{T::Sphere2, T::Sphere1, T::Sphere3, T::Pusher}));
    EXPECT_EQ(level.ball(1).iceLayer, 1);
    EXPECT_EQ(Sphere::a, 0);
  }
  {
    SCOPED_TRACE("a fired ball breaks one layer of the ball it hits and goes in");
    ShooterLevel level;
    level.BuildWave("2 1 3", true);
    level.ball(1).iceLayer = 2;
    ASSERT_NE(level.FireUpAt(T::Sphere6, level.at(1) - X * 0.15f), nullptr);
    ASSERT_TRUE(level.Settle());
    EXPECT_EQ(level.Types(), (V{T::Sphere2, T::Sphere1, T::Sphere6, T::Sphere3, T::Pusher}));
    EXPECT_EQ(level.ball(1).iceLayer, 1);
  }
  {
    SCOPED_TRACE("the iced ball in front loses a layer, the hidden ball behind is revealed");
    ShooterLevel level;
    level.BuildWave("2 1 1 h 3", true);
    level.ball(0).iceLayer = 1;
    const T hidden = level.ball(3).hiddenType;
    cp::Ref<Sphere> revealed(&level.ball(3));
    ASSERT_NE(level.FireUpAt(T::Sphere1, level.at(2) - X * 0.15f), nullptr);
    ASSERT_TRUE(level.RunUntil([&] { return level.score() > 0; }, 2.0));
    EXPECT_EQ(level.score(), 156);
    EXPECT_EQ(level.ball(0).iceLayer, 0);
    EXPECT_EQ(Sphere::a, -1) << "a ball lost its last layer";
    ASSERT_TRUE(revealed);
    EXPECT_EQ(revealed->type, hidden);
  }
  {
    SCOPED_TRACE("a run of black balls lowers the boss counter");
    ShooterLevel level;
    level.BuildWave("2 b b 3", true);
    ASSERT_NE(level.FireUpAt(T::Black, level.at(2) - X * 0.15f), nullptr);
    ASSERT_TRUE(level.RunUntil([&] { return level.score() > 0; }, 2.0));
    EXPECT_EQ(SphereController::a, -1);
  }
  {
    SCOPED_TRACE("the last run in front of a pusher takes the pusher with it");
    ShooterLevel level;
    level.BuildWave("1 1", true);
    ASSERT_NE(level.FireUpAt(T::Sphere1, level.at(1) - X * 0.15f), nullptr);
    ASSERT_TRUE(level.RunUntil([&] { return level.score() > 0; }, 2.0));
    EXPECT_EQ(level.score(), 156 + 10000);
    EXPECT_TRUE(level.controller().spheres.empty());
  }
}

// --- other tags ---

// An object of the tag is put on ball i for two frames, then taken away if still there.
void TouchWith(ShooterLevel& level, const std::string& tag, int i) {
  cp::Scene& s = level.scene();
  cp::Object& o = testsupport::Tagged(s, tag, level.at(i));
  level.Step(2);
  if (!o.destroyed()) s.Destroy(o);
  level.Step();
}

TEST(Tags, EnemyShotsAndObstaclesActOnTheBallTheyTouch) {
  ShooterLevel level;
  level.BuildWave("1 2 3 4 5 6", true);
  auto touch = [&](const std::string& tag, int i) { TouchWith(level, tag, i); };

  // Shots freeze a ball and add layers up to four; a fifth changes nothing, not even the flight.
  for (int layer = 1; layer <= 4; ++layer) {
    GameState::BeginFlying();
    touch("Bullet", 1);
    EXPECT_EQ(level.ball(1).iceLayer, layer);
    EXPECT_FALSE(InFlight()) << "any flight state is removed";
  }
  EXPECT_TRUE(level.ball(1).iceCover);
  GameState::BeginFlying();
  touch("thunder", 1);
  EXPECT_EQ(level.ball(1).iceLayer, 4);
  EXPECT_TRUE(InFlight());
  GameState::EndFlying();

  touch("xoabang", 1);
  EXPECT_EQ(level.ball(1).iceLayer, 0);
  EXPECT_FALSE(level.ball(1).iceCover);

  touch("thunder1", 2);
  EXPECT_EQ(level.ball(2).type, T::Black);
  touch("thunder2", 3);
  EXPECT_EQ(level.ball(3).type, T::Hidden);
  bool counted = false;
  for (const SphereType& t : SphereController::currentTypes) counted = counted || t.type == level.ball(3).hiddenType;
  EXPECT_TRUE(counted) << "the hidden colour is a live colour";
  touch("thunder5", 2);
  EXPECT_TRUE(Quillon::Utils::IsNormalBall(level.ball(2)));

  // The hammer takes one ball out.
  const std::size_t before = level.controller().spheres.size();
  touch("bua", 4);
  EXPECT_EQ(level.controller().spheres.size(), before - 1);

  // A stone and a ghost are not touched by shots.
  EXPECT_EQ(level.ball(0).type, T::Sphere1);
}

namespace {
// Balls touched by the row under test, in the order they were touched.
std::vector<Sphere*> touchedByRow;
}  // namespace

TEST(Tags, ARowAddedForATagActsOnTheBallsThatTouchIt) {
  ShooterLevel level;
  level.BuildWave("1 2 3", true);
  auto touch = [&](const std::string& tag, int i) { TouchWith(level, tag, i); };
  touchedByRow.clear();

  // A tag without a row leaves the ball alone.
  touch("TestMarker", 1);
  EXPECT_TRUE(touchedByRow.empty());

  contacts::Add("TestMarker", [](Sphere& b, cp::Object&) { touchedByRow.push_back(&b); });
  touch("TestMarker", 1);
  ASSERT_EQ(touchedByRow.size(), 1u);
  EXPECT_EQ(touchedByRow[0], &level.ball(1));

  // A row added again for the same tag replaces the first.
  contacts::Add("TestMarker", [](Sphere& b, cp::Object&) { b.iceLayer = 3; });
  touch("TestMarker", 2);
  EXPECT_EQ(touchedByRow.size(), 1u);
  EXPECT_EQ(level.ball(2).iceLayer, 3);
  EXPECT_EQ(level.ball(1).iceLayer, 0);
}

TEST(Tags, ADeleteVolumeGoesWhenABallTouchesIt) {
  ShooterLevel level;
  level.BuildWave("1 2", true);
  cp::Object& other = testsupport::Tagged(level.scene(), "Item", level.at(0) + Y * 3.0f);
  cp::Object& onChain = testsupport::Tagged(level.scene(), "Item", level.at(1));
  cp::Object& offChain = testsupport::Tagged(level.scene(), "Item", level.at(1) + Y * 3.0f);
  for (cp::Object* o : {&onChain, &offChain}) o->Add<Delete>();
  cp::Ref<cp::Object> a(&onChain), b(&offChain);
  testsupport::Tagged(level.scene(), "Bullet", offChain.position());  // not a ball
  level.Step(2);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  EXPECT_FALSE(other.destroyed());
}

TEST(Tags, AFiredBallEndsOnItemsAndObstacles) {
  for (const char* tag : {"Item", "BallTime", "ItemBoomb", "Ball1", "vatcan", "BallThuong"}) {
    SCOPED_TRACE(tag);
    ShooterLevel level;
    level.BuildWave("1", true);
    cp::Object& obstacle = testsupport::Tagged(level.scene(), tag, {-2.0f, 2.0f, 0.0f}, 0.3f);
    cp::Ref<cp::Object> thing(&obstacle);
    Sphere* shot = level.Fire(T::Sphere2, {-2.0f, -2.0f, 0.0f}, {-2.0f, 2.0f, 0.0f});
    ASSERT_NE(shot, nullptr);
    cp::Ref<Sphere> ball(shot);
    ASSERT_TRUE(level.RunUntil([&] { return !ball || ball->status != Sphere::Status::Flying; }, 1.0));
    EXPECT_TRUE(GameState::IsNormal());
    EXPECT_EQ(static_cast<bool>(thing), std::string(tag) == "Item") << "an item reacts on its own side";
    if (std::string(tag) == "ItemBoomb") {
      level.WaitReady();
      level.Step(2);
      EXPECT_EQ(level.shooter().HeldType(0), T::Thunder);
    }
  }
}

}  // namespace
