// The ball chain on the real engine: ball lists, spacing, colours, schedules, boosters, the hole.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "chain/Const.h"
#include "chain/GameState.h"
#include "chain/Paths.h"
#include "chain/QuillonUtils.h"
#include "chain/SphereController.h"
#include "support/LevelFixture.h"
#include "level/LevelState.h"

namespace {

using testsupport::ChainLevel;
using testsupport::Listed;
using testsupport::Straight;
using T = Sphere::Type;

Attacks OneWave(const Attack& wave, float speed = 0.5f) {
  Attacks a;
  a.speed = speed;
  a.attacks = {wave};
  return a;
}

// --- ball lists ---

TEST(BallList, TokensAreReadAsTypesAndIceCounts) {
  struct Case {
    const char* token;
    std::optional<T> type;  // none: the random colour rule
    int ice;
    bool drawn = false;     // a colour drawn from all six
  };
  const Case cases[] = {
      {"1", T::Sphere1, 0},  {"6", T::Sphere6, 0},  {"h", T::Hidden, 0},  {"b", T::Black, 0},
      {"g", T::Ghost, 0},    {"a", T::BombTime, 0}, {"s", T::Stone, 0},   {"", std::nullopt, 0},
      {"x", std::nullopt, 0}, {"7", std::nullopt, 0}, {"2i1", std::nullopt, 1}, {"3i2", std::nullopt, 2},
      {"i4", std::nullopt, 4}, {"ni3", std::nullopt, 3, true}, {"n", std::nullopt, 0, true},
  };
  cp::Random random(3);
  for (const Case& c : cases) {
    const auto t = SphereController::ReadToken(c.token, random);
    EXPECT_EQ(t.iceLayer, c.ice) << c.token;
    if (c.drawn) {
      ASSERT_TRUE(t.type.has_value()) << c.token;
      EXPECT_TRUE(Quillon::Utils::IsNormalBall(*t.type)) << c.token;
    } else {
      EXPECT_EQ(t.type, c.type) << c.token;
    }
  }
  using V = std::vector<std::string>;
  EXPECT_EQ(SphereController::SplitTokens("1 2 3"), (V{"1", "2", "3"}));
  EXPECT_EQ(SphereController::SplitTokens("  1  2\t"), (V{"1", "", "2"}));
  EXPECT_EQ(SphereController::SplitTokens(""), (V{""}));
}

TEST(BallList, AListedWaveEntersFrontFirstAndEndsInAPusher) {
  ChainLevel level;
  level.Build(OneWave(Listed("1 2 3")));
  ASSERT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                          level.controller().completeSpawning; }, 20.0));
  EXPECT_EQ(level.Types(), (std::vector<T>{T::Sphere1, T::Sphere2, T::Sphere3, T::Pusher}));

  ChainLevel doubled;
  doubled.Build(OneWave(Listed("1  2 ni2")));
  ASSERT_TRUE(doubled.RunUntil([&] { return doubled.main && !doubled.main->sphereControllers.empty() &&
                                            doubled.controller().completeSpawning; }, 20.0));
  const auto types = doubled.Types();
  ASSERT_EQ(types.size(), 5u);
  EXPECT_EQ(types[0], T::Sphere1);
  EXPECT_TRUE(Quillon::Utils::IsNormalBall(types[1]));  // the empty token
  EXPECT_EQ(types[2], T::Sphere2);
  EXPECT_EQ(doubled.controller().spheres[3]->iceLayer, 2);
  EXPECT_EQ(types[4], T::Pusher);
}

TEST(BallList, ARandomWaveMixesInExactlyItsHiddenBalls) {
  Attacks a = OneWave(testsupport::Random(5, 5));
  a.attacks[0].numHidden = 2;
  ChainLevel level;
  level.Build(a);
  ASSERT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                          level.controller().completeSpawning; }, 20.0));
  const auto types = level.Types();
  ASSERT_EQ(types.size(), 6u);
  EXPECT_TRUE(Quillon::Utils::IsNormalBall(types[0]));
  EXPECT_EQ(std::count(types.begin() + 1, types.begin() + 5, T::Hidden), 2);
  EXPECT_EQ(types[5], T::Pusher);
}

TEST(BallList, AWaveSizeUpToTheLargestIntIsDrawnWithoutOverflow) {
  // Drawn from the whole range (a wrapped bound gave a wave of no balls behind its front one): far
  // more balls than the schedule spawns in a test.
  Attacks a = OneWave(testsupport::Random(0, std::numeric_limits<int>::max()));
  ChainLevel level;
  level.Build(a, {Straight(40.0f)});
  level.RunFor(12.0);
  SphereController& c = level.controller();
  EXPECT_FALSE(c.completeSpawning);
  EXPECT_GT(c.spheres.size(), 10u);
  const auto types = level.Types();
  EXPECT_EQ(std::count(types.begin(), types.end(), T::Pusher), 0);
}

// --- motion ---

TEST(Chain, BallsKeepOneSpacingBehindTheirLeaderAlongThePath) {
  ChainLevel level;
  level.Build(OneWave(Listed("1 2 3 4 5 6 1 2")), {Straight(20.0f)});
  ASSERT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                          level.controller().completeSpawning; }, 20.0));
  level.RunFor(1.0);
  const auto& balls = level.controller().spheres;
  ASSERT_EQ(balls.size(), 9u);
  for (std::size_t i = 1; i < balls.size(); ++i) {
    ASSERT_EQ(balls[i]->leader(), balls[i - 1]);
    EXPECT_NEAR(balls[i - 1]->position().x - balls[i]->position().x, 0.52f, 1e-4f) << i;
    EXPECT_NEAR(balls[i]->position().y, 0.0f, 1e-5f);
    // Waypoints stand at x = 1, 2, …, 20: a ball at x lies on segment floor(x) − 1.
    EXPECT_EQ(balls[i]->pathIndex, static_cast<int>(std::floor(balls[i]->position().x)) - 1) << i;
  }
}

// Followers are placed by the chain step's own copy of the backward path search: on a curved
// path it must agree with GetPosition, and a controller object that is moved off the origin must
// still put the balls on the path in world coordinates.
TEST(Chain, FollowersStandWhereThePathSearchPutsThem) {
  for (const bool moved : {false, true}) {
    ChainLevel level;
    const std::vector<cp::Vec3> curve = {{-3, -4, 0}, {2, -3, 0}, {3, 0, 0}, {0, 2, 0}, {-2, 0.5f, 0}, {-1, -1, 0}};
    level.Build(OneWave(Listed("1 2 3 4 5 6 1 2 3 4 5 6")), {curve});
    if (moved) level.main->sphereControllersObject->SetPosition({0.5f, 1.0f, 0.0f});
    ASSERT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                            level.controller().completeSpawning; }, 30.0));
    level.RunFor(2.0);
    SphereController& c = level.controller();
    ASSERT_EQ(c.spheres.size(), 13u);
    for (std::size_t i = 1; i < c.spheres.size(); ++i) {
      const Sphere& b = *c.spheres[i];
      const Sphere& l = *c.spheres[i - 1];
      int at = -1;
      const auto expected = c.GetPosition(l.position(), l.pathIndex, -1, 0.52f, at);
      ASSERT_TRUE(expected.has_value()) << i;
      EXPECT_LT(glm::length(b.position() - *expected), 1e-5f) << (moved ? "moved " : "") << i;
      EXPECT_EQ(b.pathIndex, at) << i;
    }
  }
}

TEST(Chain, AFollowerWaitsAtTheEntranceUntilItsLeaderIsOneSpacingIn) {
  ChainLevel level;
  level.Build(Attacks{});  // no waves: the balls are placed by hand
  level.RunFor(0.1);
  SphereController& c = level.controller();
  Sphere* head = c.Spawn(true, T::Sphere1);
  Sphere* follower = c.Spawn(false, T::Sphere2);
  ASSERT_TRUE(head && follower);
  EXPECT_EQ(follower->leader(), head);
  level.RunFor(0.5);  // the head has rolled 0.25 at 0.5 per second
  EXPECT_GT(head->position().x, 0.6f);
  EXPECT_FLOAT_EQ(follower->position().x, 0.5f);  // still on the entrance waypoint
  level.RunFor(1.0);
  EXPECT_NEAR(head->position().x - follower->position().x, 0.52f, 1e-4f);
}

// The roll is worked out where the ball is drawn: it follows the way the ball went along its path,
// 160 degrees per unit about the axis across the path, forwards and on a roll back alike.
TEST(Chain, ABallIsDrawnRolledByTheWayItWentAlongThePath) {
  ChainLevel level;
  level.Build(Attacks{}, {Straight(40.0f)});
  level.RunFor(0.1);
  SphereController& c = level.controller();
  Sphere* head = c.Spawn(true, T::Sphere1);
  Sphere* follower = c.Spawn(false, T::Sphere2);
  ASSERT_TRUE(head && follower);
  level.RunFor(1.5);  // the follower is one spacing in and rolls
  const auto drawn = [&] { return follower->PendingTurn() * follower->object().rotation(); };
  const cp::Quat before = drawn();
  const float from = follower->position().x;
  // Degrees between the drawn rotation and `before` rolled on by `way` units towards +x (−160° per
  // unit about +y, the axis across the path).
  const auto off = [&](float way) {
    const cp::Quat rolled = glm::angleAxis(-160.0f * way * cp::DEG2RAD, cp::Vec3(0.0f, 1.0f, 0.0f)) * before;
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(drawn(), rolled)))) * cp::RAD2DEG;
  };
  level.RunFor(10.0);  // over several waypoints
  const float forwards = follower->position().x - from;
  EXPECT_NEAR(forwards, 5.0f, 0.05f);
  EXPECT_LT(off(forwards), 1.0f) << forwards;
  SphereController::Backward();
  level.RunFor(0.5);  // 1.25 units back at 2.5 per second, off the first segment still
  const float net = follower->position().x - from;
  EXPECT_NEAR(net, forwards - 1.25f, 0.05f);
  EXPECT_LT(off(net), 1.0f) << net;
}

TEST(Chain, AWaveFrontEntersFastAndEasesToTheLevelSpeedOverTheSlowDownTime) {
  ChainLevel level;
  level.Build(OneWave(Listed("1")), {Straight(60.0f)});
  ASSERT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                          !level.controller().spheres.empty(); }, 10.0));
  SphereController& c = level.controller();
  const double spawned = level.engine.clock().Time();
  EXPECT_NEAR(c.endSlowDownTime - spawned, 5.0, 1e-9);  // one path, fewer than 10 balls
  Sphere* head = c.spheres.front();
  level.RunFor(2.5);
  EXPECT_NEAR(head->speed, 4.0f - 3.5f * 0.5f, 0.06f);
  level.RunFor(2.6);
  EXPECT_FLOAT_EQ(head->speed, 0.5f);
  EXPECT_FALSE(head->tweeningTo.has_value());
}

TEST(Chain, SlowDownTimeDependsOnPathsAndBalls) {
  struct Case {
    int numPaths;
    std::size_t balls;
    float expected;
  };
  const Case cases[] = {{1, 9, 5.0f}, {1, 10, 3.0f}, {2, 9, 2.5f}, {2, 10, 1.5f}};
  cp::Engine engine;
  auto& c = engine.scene().CreateObject("c").Add<SphereController>();
  for (const Case& k : cases) {
    SphereController::attacks.numPaths = k.numPaths;
    c.spheres.assign(k.balls, nullptr);  // only the count is read
    EXPECT_FLOAT_EQ(c.GetSlowDownTime(), k.expected) << k.numPaths << " " << k.balls;
  }
  c.spheres.clear();
  LevelState::Reset();
}

TEST(Chain, TheSecondPathStartsItsFirstWaveFourToSevenSecondsLater) {
  std::set<int> delays;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    Attacks a = OneWave(Listed("1 1"));
    a.numPaths = 2;
    ChainLevel level(seed);
    level.Build(a, {Straight(10.0f, 0.0f), Straight(10.0f, 2.0f)});
    ASSERT_TRUE(level.RunUntil([&] { return level.main && level.main->sphereControllers.size() == 2 &&
                                            !level.controller(0).spheres.empty(); }, 10.0));
    const double first = level.engine.clock().Time();
    EXPECT_TRUE(level.controller(1).spheres.empty());
    ASSERT_TRUE(level.RunUntil([&] { return !level.controller(1).spheres.empty(); }, 10.0));
    const double delay = level.engine.clock().Time() - first;
    EXPECT_NEAR(delay, std::round(delay), 1.5 / 60.0);
    delays.insert(static_cast<int>(std::lround(delay)));
  }
  EXPECT_GE(*delays.begin(), 4);
  EXPECT_LE(*delays.rbegin(), 7);
  EXPECT_GE(delays.size(), 3u);
}

TEST(Chain, AWaveDelayEndsAboutASecondAfterThePathIsCleared) {
  Attacks a;
  a.attacks = {Listed("1"), Listed("2", 10.0f)};
  ChainLevel level;
  level.Build(a, {Straight(3.0f)});
  ASSERT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                          !level.controller().spheres.empty(); }, 10.0));
  SphereController& c = level.controller();
  ASSERT_TRUE(level.RunUntil([&] { return c.spheres.empty(); }, 10.0));  // the first wave is in the hole
  const double cleared = level.engine.clock().Time();
  ASSERT_TRUE(level.RunUntil([&] { return !c.spheres.empty(); }, 12.0));
  const double wait = level.engine.clock().Time() - cleared;
  // Checked every 0.2 s, then one more second: far sooner than the 10 s of the delay.
  EXPECT_GE(wait, 1.0);
  EXPECT_LE(wait, 1.25);
  EXPECT_EQ(c.spheres.front()->type, T::Sphere2);
}

TEST(Chain, TheFrontBallsDistanceToTheHoleIsCountedFromItsSegmentsStart) {
  ChainLevel level;
  level.Build(Attacks{}, {Straight(10.0f)});  // waypoints at x = 0.5, 1, …, 10
  level.RunFor(0.1);
  SphereController& c = level.controller();
  Sphere* front = c.Spawn(true, T::Sphere1);
  Sphere* behind = c.Spawn(false, T::Sphere2);
  ASSERT_TRUE(front && behind);
  front->pathIndex = 6;  // segment from x = 3.5 to 4
  front->SetPosition({3.8f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(c.KhoangCachLo(), 6.5f);  // 10 − 3.5, not 10 − 3.8
  front->pathIndex = 18;
  EXPECT_FLOAT_EQ(c.KhoangCachLo(), 0.5f);
  behind->pathIndex = 0;
  EXPECT_FLOAT_EQ(c.KhoangCachLo(), 0.5f);  // the first ball of the list, not the nearest
}

TEST(Chain, AHeadPassingTheLastWaypointFallsIntoTheHoleInTheSameFrame) {
  ChainLevel level;
  level.Build(Attacks{}, {Straight(10.0f)});
  level.RunFor(0.1);
  SphereController& c = level.controller();
  Sphere* ball = c.Spawn(true, T::Sphere3);
  const auto& w = c.waypoints();
  ball->SetPosition(w[w.size() - 2] + cp::Vec3(0.49f, 0, 0));  // 0.01 before the hole
  ball->pathIndex = static_cast<int>(w.size()) - 2;
  level.engine.Step();  // its start: speed 4 at once (no slow-down time left)
  level.engine.Step();
  EXPECT_TRUE(c.spheres.empty());
  EXPECT_EQ(level.main->numBallFallHoles, 1);
}

// --- colours ---

TEST(ColourRule, RunsOfOneColourStayWithinTheirLimit) {
  struct Case {
    int colorball, maxSameBalls;
    int longestAtMost;
    int longestAtLeast;
  };
  // With three colours a step of 3 lands on the same colour without counting as a repeat.
  const Case cases[] = {{5, 4, 4, 4}, {5, 1, 1, 1}, {3, 1, 20, 2}, {1, 4, 100000, 100000}};
  for (const Case& k : cases) {
    LevelState::Reset();
    SphereController::attacks.colorball = k.colorball;
    SphereController::attacks.maxSameBalls = k.maxSameBalls;
    int previous = -1, run = 0, longest = 0;
    for (int i = 0; i < 100000; ++i) {
      const int colour = SphereController::GetNormalRandom();
      ASSERT_GE(colour, 0);
      ASSERT_LT(colour, k.colorball);
      run = colour == previous ? run + 1 : 1;
      previous = colour;
      longest = std::max(longest, run);
    }
    EXPECT_LE(longest, k.longestAtMost) << k.colorball << "/" << k.maxSameBalls;
    EXPECT_GE(longest, k.longestAtLeast) << k.colorball << "/" << k.maxSameBalls;
  }
  LevelState::Reset();
}

TEST(ColourRule, LiveColoursCountTheBallsOnThePaths) {
  LevelState::Reset();
  SphereController::Add2ListTypes(T::Sphere2);
  SphereController::Add2ListTypes(T::Sphere5);
  SphereController::Add2ListTypes(T::Sphere2);
  ASSERT_EQ(SphereController::currentTypes.size(), 2u);
  EXPECT_EQ(SphereController::currentTypes[0].number, 2);
  SphereController::RemoveFromListTypes(T::Sphere6);  // absent: nothing
  SphereController::RemoveFromListTypes(T::Sphere5);  // the last of its colour: the entry goes
  ASSERT_EQ(SphereController::currentTypes.size(), 1u);

  cp::Engine engine;
  auto& hidden = engine.scene().CreateObject("h").Add<Sphere>();
  hidden.type = T::Hidden;
  hidden.hiddenType = T::Sphere2;
  SphereController::ChangeSphereType(hidden, T::Sphere4);  // the hidden colour is counted, not the look
  ASSERT_EQ(SphereController::currentTypes.size(), 2u);
  EXPECT_EQ(SphereController::currentTypes[0].number, 1);
  EXPECT_EQ(SphereController::currentTypes[1].type, T::Sphere4);
  SphereController::currentTypes.clear();

  // On a level: spawned colours (a hidden ball by its hidden colour) are counted, fallen ones not.
  ChainLevel level;
  level.Build(OneWave(Listed("1 1 2 h")), {Straight(6.0f)});
  ASSERT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                          level.controller().completeSpawning; }, 20.0));
  int total = 0;
  for (const auto& t : SphereController::currentTypes) total += t.number;
  EXPECT_EQ(total, 4);
  ASSERT_TRUE(level.RunUntil([&] { return level.controller().spheres.empty(); }, 60.0));
  EXPECT_TRUE(SphereController::currentTypes.empty());
}

// --- completion ---

TEST(Completion, APathWithOnlyAPusherAndStonesLeftIsComplete) {
  for (const char* balls : {"1", "1 s"}) {
    ChainLevel level;
    level.Build(OneWave(Listed(balls)), {Straight(4.0f)});
    ASSERT_TRUE(level.RunUntil([&] { return level.main && level.main->numCompletePaths == 1; }, 40.0)) << balls;
    SphereController& c = level.controller();
    ASSERT_FALSE(c.spheres.empty());
    EXPECT_EQ(c.spheres.back()->type, T::Pusher);  // still rolling
    EXPECT_EQ(level.main->numBallFallHoles, 1);
    EXPECT_TRUE(level.main->isWin);
    EXPECT_GT(level.main->completeTime, level.engine.clock().Time());
    ASSERT_TRUE(level.RunUntil([&] { return c.spheres.empty(); }, 40.0));
    level.RunFor(3.0);
    EXPECT_EQ(level.main->numCompletePaths, 1);  // reported once
    EXPECT_EQ(level.main->numBallFallHoles, 1);  // neither trace, pusher nor stone counts
    EXPECT_EQ(level.main->status, MainController::Status::Completed);
    EXPECT_GE(level.main->numBonusCompliments, 1);
  }
}

TEST(Completion, ABlackBallLeftStandingRollsOnToTheHoleAndTheLevelEnds) {
  ChainLevel level;
  level.Build(OneWave(Listed("b 1 1 1")), {Straight(12.0f)});
  ASSERT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                          level.controller().completeSpawning; }, 20.0));
  level.RunFor(2.0);
  SphereController& c = level.controller();
  ASSERT_EQ(level.Types(), (std::vector<T>{T::Black, T::Sphere1, T::Sphere1, T::Sphere1, T::Pusher}));
  // As after a ball joined behind the pusher: the whole chain stands, nothing behind to push it.
  c.Stop(*c.spheres.back());
  // The colours explode; the black ball rolls back onto the standing pusher.
  c.OnListSpheresChanged(*c.spheres[2], 3);
  ASSERT_TRUE(level.RunUntil([&] { return c.spheres.size() == 2 && GameState::IsNormal(); }, 5.0));
  ASSERT_TRUE(level.RunUntil([&] { return level.main->status == MainController::Status::Completed; }, 60.0))
      << "black at " << c.spheres.front()->speed << ", pusher at " << c.spheres.back()->speed;
  EXPECT_TRUE(level.main->isWin);
  EXPECT_EQ(level.main->numBallFallHoles, 1);  // the black ball
}

TEST(Completion, TheEndOfPathWalkEndsOnSegmentsOfTwoOrMore) {
  for (float length : {10.0f, 60.0f}) {  // waypoints 0.5 and 3 apart
    ChainLevel level;
    level.Build(Attacks{}, {Straight(length)});
    level.RunFor(0.1);
    SphereController& c = level.controller();
    Sphere* ball = c.Spawn(true, T::Sphere1);
    const double now = level.engine.clock().Time();
    c.GiveComplimentOnComplete(*ball);  // returns: the walk ends
    const double points = (level.main->completeTime - now - 1.0) / 0.2;
    EXPECT_GE(points, 2.0 - 1e-6) << length;
    EXPECT_LE(points, length / 1.4 + 1.0) << length;
    level.RunFor(0.2 * points + 0.1);
    EXPECT_EQ(level.main->numBonusCompliments, static_cast<int>(std::lround(points)));
  }
}

// --- boosters ---

TEST(Boosters, PauseStopsSectionsAtTheLevelSpeedOnly) {
  ChainLevel level;
  level.Build(OneWave(Listed("1 2 3")), {Straight(40.0f)});
  ASSERT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                          !level.controller().spheres.empty(); }, 10.0));
  Sphere* head = level.controller().spheres.front();
  level.RunFor(0.5);
  SphereController::Pause();  // the head is still easing in: it rolls on
  float x = head->position().x;
  level.RunFor(0.5);
  EXPECT_GT(head->position().x, x + 0.5f);
  level.RunFor(5.0);
  ASSERT_FALSE(SphereController::isPausing);
  ASSERT_FLOAT_EQ(head->speed, 0.5f);
  SphereController::Pause();
  x = head->position().x;
  level.RunFor(4.5);
  EXPECT_FLOAT_EQ(head->position().x, x);
  EXPECT_FLOAT_EQ(level.controller().spheres.back()->position().x, x - 3 * 0.52f);
  level.RunFor(1.0);
  EXPECT_FALSE(SphereController::isPausing);
  EXPECT_GT(head->position().x, x);
}

TEST(Boosters, APauseRunningWhenTheLevelEndsDoesNotReachTheNextLevel) {
  ChainLevel level;
  level.Build(OneWave(Listed("1 2 3")), {Straight(40.0f)});
  ASSERT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                          !level.controller().spheres.empty(); }, 10.0));
  level.RunFor(6.0);
  SphereController::Pause();
  level.RunFor(2.0);
  level.Reload();  // the pause's end task goes with the old level
  ASSERT_TRUE(level.RunUntil([&] { return !level.main->sphereControllers.empty() &&
                                          !level.controller().spheres.empty(); }, 10.0));
  EXPECT_FALSE(SphereController::isPausing);
  level.RunFor(6.0);
  Sphere* head = level.controller().spheres.front();
  const float x = head->position().x;
  level.RunFor(1.0);
  EXPECT_NEAR(head->position().x - x, 0.5f, 0.02f);
}

TEST(Boosters, BackwardRunsHeadsAtTheLevelSpeedBackForAWhile) {
  ChainLevel level;
  level.Build(OneWave(Listed("1 2 3")), {Straight(40.0f)});
  ASSERT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                          !level.controller().spheres.empty(); }, 10.0));
  level.RunFor(6.0);
  Sphere* head = level.controller().spheres.front();
  const float x = head->position().x;
  SphereController::Backward();
  EXPECT_TRUE(GameState::IsBackwarding());
  level.RunFor(1.0);
  EXPECT_EQ(head->direction, -1);
  EXPECT_FLOAT_EQ(head->speed, Sphere::BACKWARD_SPEED);
  EXPECT_LT(head->position().x, x - 2.0f);
  level.RunFor(0.5);
  EXPECT_FALSE(GameState::IsBackwarding());
  EXPECT_EQ(head->direction, 1);
  EXPECT_FLOAT_EQ(head->speed, 0.5f);
  EXPECT_TRUE(GameState::IsNormal());
}

// --- joining (the glide of a fired ball into its place) ---

struct JoinSetup {
  ChainLevel level;
  SphereController* c = nullptr;
  explicit JoinSetup(const char* balls) {
    level.Build(OneWave(Listed(balls)), {Straight(40.0f)});
    EXPECT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                            level.controller().completeSpawning; }, 20.0));
    level.RunFor(6.0);  // the ease is over: the section rolls at 0.5
    c = &level.controller();
  }
  Sphere* Fire(Sphere* leader, Sphere* follower, int at, const cp::Vec3& from) {
    Sphere* ball = SphereController::Spawn(T::Sphere4);
    ball->controller = c;
    ball->SetPosition(from);
    ball->jointLeader = leader;
    ball->jointFollower = follower;
    c->Insert(*ball, at);
    ball->BeginJoining();
    ball->beginJointTime = level.engine.clock().Time();
    ball->PushHeadToJoin();
    return ball;
  }
};

TEST(Joining, AtTheFrontOfASectionTheGlideEndsAfterItsShortestTime) {
  JoinSetup s("1 2 3");
  Sphere* head = s.c->spheres.front();
  Sphere* ball = s.Fire(nullptr, head, 0, head->position() + cp::Vec3(0.6f, 0.3f, 0));
  for (int i = 0; i < 4; ++i) s.level.engine.Step();
  EXPECT_EQ(ball->status, Sphere::Status::Moving);
  EXPECT_EQ(head->leader(), ball);
  EXPECT_TRUE(ball->isHeader());
  EXPECT_FLOAT_EQ(ball->speed, head->speed);
  EXPECT_TRUE(GameState::IsNormal());
}

TEST(Joining, BehindTheLastBallWithNothingBehindTheSectionStops) {
  JoinSetup s("1 2 3");
  // The wave's pusher is the last ball; join behind it.
  Sphere* tail = s.c->spheres.back();
  Sphere* head = s.c->spheres.front();
  Sphere* ball = s.Fire(tail, nullptr, static_cast<int>(s.c->spheres.size()), tail->position() - cp::Vec3(0.6f, 0.2f, 0));
  EXPECT_FLOAT_EQ(head->speed, 0.5f + Sphere::PUSH_SPEED);
  EXPECT_TRUE(head->pushing);
  for (int i = 0; i < 4; ++i) s.level.engine.Step();
  EXPECT_EQ(ball->status, Sphere::Status::Moving);
  EXPECT_EQ(ball->leader(), tail);
  EXPECT_FLOAT_EQ(head->speed, 0.0f);
  EXPECT_FALSE(head->pushing);
  EXPECT_TRUE(GameState::IsNormal());
}

TEST(Joining, BetweenTwoBallsTheGlideEndsOnceTheGapIsOpenAndTheFrontTakesTheSpeedBehind) {
  JoinSetup s("1 2 3 4 5 6");
  auto& list = s.c->spheres;
  Sphere* head = list.front();
  Sphere* leader = list[2];
  Sphere* follower = list[3];
  Sphere* ball = s.Fire(leader, follower, 3, follower->position() + cp::Vec3(0.2f, 0.4f, 0));
  EXPECT_EQ(leader->follower(), nullptr);  // cut open
  EXPECT_FLOAT_EQ(head->speed, 0.5f + Sphere::PUSH_SPEED);
  EXPECT_FALSE(GameState::IsNormal());
  ASSERT_TRUE(s.level.RunUntil([&] { return ball->status == Sphere::Status::Moving; }, 2.0));
  // The glide waited for room: the front part ran ahead until the gap exceeded 1.014.
  EXPECT_GT(Sphere::GetDistance(*follower, *leader), 1.0f);
  EXPECT_EQ(ball->leader(), leader);
  EXPECT_EQ(follower->leader(), ball);
  EXPECT_FALSE(head->pushing);
  // 0.5 + 3.5 − 3.5 + 0.5 (behind) − 0.5 (before the push): the speed of the part behind.
  EXPECT_FLOAT_EQ(head->speed, 0.5f);
  EXPECT_FLOAT_EQ(leader->speed, 0.5f);
  EXPECT_TRUE(GameState::IsNormal());
}

// The frame loop calls no Update of a listed ball; its controller runs what is left of its step:
// a gliding ball turns once a frame (200 degrees a second) and its shadow stays beside it.
TEST(Joining, AGlidingBallTurnsOnceAFrameAndTakesItsShadowAlong) {
  JoinSetup s("1 2 3 4 5 6");
  auto& list = s.c->spheres;
  Sphere* ball = s.Fire(list[2], list[3], 3, list[3]->position() + cp::Vec3(0.2f, 0.4f, 0));
  s.level.engine.Step();  // its start makes the shadow
  ASSERT_NE(ball->shadow.get(), nullptr);
  int frames = 0;
  while (ball->status == Sphere::Status::Joining && frames < 120) {
    const cp::Quat before = ball->object().rotation();
    s.level.engine.Step();
    ++frames;
    const float turned = 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(ball->object().rotation(), before))));
    if (ball->status == Sphere::Status::Joining) {
      EXPECT_NEAR(turned * cp::RAD2DEG, 200.0f / 60.0f, 0.01f) << frames;
    }
    EXPECT_LT(glm::length(ball->shadow->position() - ball->position() - cp::Vec3(0.07f, -0.07f, 0.0f)), 1e-5f) << frames;
  }
  EXPECT_EQ(ball->status, Sphere::Status::Moving);
  EXPECT_GT(frames, 2);
}

TEST(Joining, AWaveReplacingThePusherAheadSpeedsUpUntilItsReplacementEnds) {
  ChainLevel level;
  Attacks a;
  a.attacks = {Listed("1 2"), Listed("3 4", 3.0f)};
  level.Build(a, {Straight(40.0f)});
  ASSERT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                          level.controller().spheres.size() == 4; }, 30.0));
  level.engine.Step();  // the new front's start
  SphereController& c = level.controller();
  ASSERT_EQ(level.Types(), (std::vector<T>{T::Sphere1, T::Sphere2, T::Pusher, T::Sphere3}));
  Sphere* pusher = c.spheres[2];
  Sphere* head = c.spheres[3];
  ASSERT_TRUE(head->isHeader());
  const float before = head->speed;
  head->BeginReplacingPusher(*pusher);
  EXPECT_TRUE(c.listPushers.empty());  // the pusher ahead explodes
  EXPECT_FLOAT_EQ(head->speed, before + Sphere::REPLACE_SPEED);
  EXPECT_TRUE(head->replacingPusher);
  EXPECT_TRUE(GameState::IsReplacingPusher());
  level.engine.Step();
  EXPECT_GT(head->speed, Sphere::REPLACE_SPEED);  // no ease takes the speed-up back
  head->EndReplacingPusher();
  EXPECT_FALSE(head->replacingPusher);
  EXPECT_TRUE(GameState::IsNormal());
  head->EndReplacingPusher();  // nothing left to end
  EXPECT_TRUE(GameState::IsNormal());
}

// --- the tail of a wave that is still coming in ---

// A long random wave rolling in at the level's speed, its entry ease over, more balls to come.
struct ComingInWave {
  ChainLevel level;
  SphereController* c = nullptr;
  explicit ComingInWave(double seconds) {
    level.Build(OneWave(testsupport::Random(40, 40)), {Straight(40.0f)});
    level.RunFor(seconds);
    c = &level.controller();
  }
  // Lists a fired ball gliding in behind the last ball, nothing behind it.
  Sphere* JoinBehindTheTail() {
    Sphere* tail = c->spheres.back();
    Sphere* ball = SphereController::Spawn(T::Sphere4);
    ball->controller = c;
    ball->SetPosition(tail->position() - cp::Vec3(0.3f, 0.2f, 0));
    ball->jointLeader = tail;
    c->Insert(*ball, static_cast<int>(c->spheres.size()));
    ball->BeginJoining();
    ball->beginJointTime = level.engine.clock().Time();
    ball->PushHeadToJoin();
    return ball;
  }
  bool RollsAndFills(double seconds) {
    const std::size_t before = c->spheres.size();
    level.RunFor(seconds);
    return c->spheres.front()->speed == 0.5f && !c->spheres.front()->pushing && c->spheres.size() > before + 2;
  }
};

TEST(SpawningTail, ABallJoiningBehindTheLastBallNearTheEntranceLeavesTheChainRolling) {
  // The tail stands 0.45, 0.22 and 0.38 into the path (where the next ball is linked to it) and
  // 0.07 in (no place 0.26 behind it: the ball is dropped).
  for (double at : {12.0, 12.6, 12.9, 12.3}) {
    ComingInWave s(at);
    ASSERT_LT(s.c->DistanceToLast(), Sphere::SPACING) << at;
    ASSERT_FALSE(s.c->spheres.back()->tweeningTo) << at;
    Sphere* ball = s.JoinBehindTheTail();
    EXPECT_FLOAT_EQ(s.c->spheres.front()->speed, 0.5f + Sphere::PUSH_SPEED);
    cp::Ref<Sphere> joined(ball);
    EXPECT_TRUE(s.RollsAndFills(8.0)) << at << ": front at " << s.c->spheres.front()->speed << " with "
                                      << s.c->spheres.size() << " balls";
    if (joined) {
      EXPECT_EQ(joined->status, Sphere::Status::Moving) << at;
    }
    EXPECT_TRUE(GameState::IsNormal()) << at;
  }
}

TEST(SpawningTail, WhenTheTailExplodesBeforeThePusherComesThePusherPushesTheWaveOn) {
  ChainLevel level;
  level.Build(OneWave(testsupport::Random(8, 8)), {Straight(40.0f)});
  // The front ball and seven more are in; the pusher is next.
  ASSERT_TRUE(level.RunUntil([&] { return level.main && !level.main->sphereControllers.empty() &&
                                          level.controller().spheres.size() == 8; }, 40.0));
  SphereController& c = level.controller();
  const std::vector<Sphere*> run(c.spheres.end() - 3, c.spheres.end());
  for (Sphere* b : run) b->status = Sphere::Status::Exploding;
  for (Sphere* b : run) b->Explode();
  c.ArrangeSpheres(true);  // the rest stops: it stands more than 1.04 from the entrance
  EXPECT_EQ(c.spheres.front()->speed, 0.0f);
  level.RunFor(8.0);
  ASSERT_TRUE(c.completeSpawning);
  ASSERT_EQ(level.Types().back(), T::Pusher);
  EXPECT_EQ(c.spheres.back()->leader(), c.spheres[c.spheres.size() - 2]);  // it caught up
  EXPECT_EQ(c.spheres.front()->speed, 0.5f);
}

// --- shared vocabulary ---

TEST(Vocabulary, GameStateStackAndPredicates) {
  GameState::Init();
  GameState::BeginReversing();
  GameState::BeginReversing();
  GameState::EndReversing();
  EXPECT_FALSE(GameState::IsNormal());
  EXPECT_TRUE(GameState::IsReversing());
  const auto before = GameState::states;
  GameState::EndFlying();  // nothing to remove
  EXPECT_EQ(GameState::states, before);
  GameState::EndReversing();
  EXPECT_TRUE(GameState::IsNormal());

  EXPECT_TRUE(Quillon::Utils::IsNormalBall(T::Sphere6));
  EXPECT_FALSE(Quillon::Utils::IsNormalBall(T::Pusher));
  for (T t : {T::MultiColor, T::Bomb, T::Color, T::Hidden}) EXPECT_TRUE(Quillon::Utils::IsSpecialBall(t));
  EXPECT_FALSE(Quillon::Utils::IsSpecialBall(T::Black));
  EXPECT_EQ(Const::ballTypes.size(), Const::ballTypeStrings.size());
}

TEST(Vocabulary, PathsFillOneEntryPerPathComponent) {
  cp::Engine engine;
  engine.Step();
  Paths::RegisterTemplate(engine.scene(), "two", {Straight(10.0f), {{1.0f, 1.0f, 0.0f}}});
  engine.scene().Instantiate("two");
  ASSERT_NE(Paths::instance, nullptr);
  EXPECT_EQ(Paths::instance->waypoints[0].size(), 20u);
  EXPECT_EQ(Paths::instance->waypoints[1].size(), 1u);  // one control point, one waypoint
  EXPECT_FLOAT_EQ(Paths::instance->geometry[0].lengthToEnd[0], 9.5f);
}

}  // namespace
