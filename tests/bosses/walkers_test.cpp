// Walkers and gliders: Move3's jump to the next waypoint, and a glider held by a charging top
// shooter.
#include <gtest/gtest.h>

#include "MovingBossGame.h"
#include "bosses/Walkers.h"
#include "enemies/MoveLaser.h"

namespace {

using movingboss::MovingBossGame;
using movingboss::ShotLog;

TEST(Walkers, Move3ArrivesInTheFrameItSetsOff) {
  MovingBossGame game("Move3");
  std::vector<std::pair<double, std::string>> arrivals;
  ShotLog log;
  game.Watch(5.0, [&] {
    log.Look(game.scene(), game.now());
    const std::string at = game.at();
    EXPECT_FALSE(at.empty()) << "between waypoints at " << game.now();
    if (!at.empty() && (arrivals.empty() || arrivals.back().second != at)) arrivals.emplace_back(game.now(), at);
  });
  ASSERT_GE(arrivals.size(), 3u);
  // At each stop: "shoot" 0.3 s, the shot, then the pause contTime (1 s).
  for (std::size_t i = 1; i < arrivals.size(); ++i) EXPECT_NEAR(arrivals[i].first - arrivals[i - 1].first, 1.3, 1e-6) << i;
  EXPECT_GE(log.Count("BallBossKunai1"), 3u);
}

TEST(Walkers, GliderHeldByAChargingTopShooterStandsStillUntilGivenBack) {
  MovingBossGame game("MoveLaserHeld");
  MoveLaser& glider = game.boss<MoveLaser>();
  ASSERT_EQ(MoveLaser::instance, &glider);
  std::vector<std::pair<float, cp::Vec3>> frames;  // speed, position
  game.Watch(12.0, [&] { frames.emplace_back(glider.speed, game.body().position()); });
  std::size_t held = 0, movedAfter = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    if (frames[i].first == 0.0f) {
      ++held;
      EXPECT_EQ(frames[i].second, frames[i - 1].second) << "frame " << i;
    } else if (held > 0 && frames[i].second != frames[i - 1].second) {
      ++movedAfter;
    }
  }
  // From "caution" until 0.5 s after the laser: 1.8 s of a charge.
  EXPECT_GE(held, 108u);
  EXPECT_GT(movedAfter, 0u);
  EXPECT_FLOAT_EQ(glider.speed, 1.5f);
}

}  // namespace
