// Fired balls meeting the chain on the real engine: where a ball is inserted, runs exploding and
// the gap they leave, special balls, ice and hidden balls, and the tags a ball reacts to.
#include <gtest/gtest.h>

#include <cmath>

#include "chain/GameState.h"
#include "chain/QuillonUtils.h"
#include "ShooterFixture.h"

namespace {

using shootertest::ShooterLevel;
using shootertest::T;
using V = std::vector<T>;

const cp::Vec3 X(1.0f, 0.0f, 0.0f);
const cp::Vec3 Y(0.0f, 1.0f, 0.0f);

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

}  // namespace
