// The moving bosses' death check: once the life controller they answer to is below 0 lives, they
// stop where the check finds them and fire no more.
#include <gtest/gtest.h>

#include "MovingBossGame.h"
#include "bosses/BossManager.h"

namespace {

using movingboss::MovingBossGame;
using movingboss::ShotLog;

TEST(DeathCheck, ABeatenWalkerStopsBehindTheBoardAfterItsWalkAndFiresNoMore) {
  // KivoAiCapdingang1 answers to the direct-hit controller, which keeps its body for the 2 s of
  // its death while hits take its lives below 0.
  MovingBossGame game("KivoAiCapdingang1");
  ASSERT_TRUE(game.RunUntil([&] { return game.at().empty(); }, 10.0));  // the first walk has begun
  ASSERT_TRUE(BossManager::instance);
  ShotLog log;
  log.Look(game.scene(), game.now());  // the shots already flying
  log.entries.clear();
  BossManager::instance->lives = -1;
  // The walk ends at B; the check that follows it takes the body back to z = 2 there.
  ASSERT_TRUE(game.RunUntil([&] {
    log.Look(game.scene(), game.now());
    return game.body().position().z == 2.0f;
  }, 2.0));
  const cp::Vec3 stopped = game.body().position();
  EXPECT_NEAR(stopped.x, 1.5f, 1e-5f);
  EXPECT_NEAR(stopped.y, 3.0f, 1e-5f);
  game.Watch(0.5, [&] {
    log.Look(game.scene(), game.now());
    EXPECT_EQ(game.body().position(), stopped);
  });
  EXPECT_TRUE(log.entries.empty());
}

}  // namespace
