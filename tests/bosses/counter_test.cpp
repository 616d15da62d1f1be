// The counter bosses follow the counter the chain lowers: set to their lives when they wake,
// every drop taken at once with one reaction, and the level won the moment nothing is left.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/LevelFixture.h"
#include "bosses/BossLives.h"
#include "bosses/CounterBosses.h"
#include "bosses/HealthBars.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "shell/Sound.h"

namespace {

using testsupport::BossGame;

// One row per counter boss, so the same test body runs on all of them. The counter is a pointer to
// a static, and instance and hearth are functions because their values change as a level comes and
// goes; each call reads the current one.
struct Kind {
  const char* fixture;
  int* counter;
  std::function<CounterBoss*()> instance;
  std::function<float()> hearth;
  BossController controller;
  const char* dumped;  // the counter's name in the dump
};

// Two of the counters share a member name but belong to different classes, so they are separate
// variables. Each row must pair a boss with its own counter, or the drops below would go
// unnoticed.
const Kind KINDS[] = {
    {"BossManager2", &SphereController::a, [] { return BossManager2::instance; }, [] { return HealthBoss2::hearth; },
     BossController::BossManager2, "sphereControllerA"},
    {"BossManager3", &Sphere::a, [] { return BossManager3::instance; }, [] { return HearthBoss3::hearth; },
     BossController::BossManager3, "sphereA"},
    {"BossManager4", &Sphere::c, [] { return BossManager4::instance; }, [] { return HearthBoss4::hearth; },
     BossController::BossManager4, "sphereC"},
};

// A running total of plays, or 0 while there is no Sound. Callers therefore compare the difference
// from an earlier reading, not the number itself.
int Reactions() { return Sound::instance ? Sound::instance->playCount(Sound::Others::trungbossbienhinh) : 0; }

TEST(CounterBoss, TakesEveryDropOfAFrameAtOnceAndWinsWhenNothingIsLeft) {
  for (const Kind& k : KINDS) {
    SCOPED_TRACE(k.fixture);
    // Left over from an earlier level: the boss's wake replaces it.
    *k.counter = -7;
    // Built after the stale -7 is written, so finding 3 afterwards shows that the wake overwrote
    // it.
    BossGame game(k.fixture);
    game.RunFor(0.1);
    CounterBoss* boss = k.instance();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(*k.counter, 3);
    EXPECT_EQ(boss->maxlife, 3);
    EXPECT_EQ(BossLives(k.controller), 3);
    EXPECT_EQ(game.Dump()["counters"][k.dumped], 3);

    // Read before the drop, as the baseline for both reaction checks further down.
    const int reactions = Reactions();
    *k.counter -= 2;
    // The counter goes from 3 to 1 in one frame: two lives are lost, but only one reaction is
    // played.
    game.engine.Step();
    EXPECT_EQ(boss->lives, 1);
    EXPECT_EQ(Reactions() - reactions, 1);
    EXPECT_EQ(boss->skeletonAnimation->GetCurrent(1)->animation, "trungdan");
    // The hit effect stands for 2 s.
    EXPECT_NE(game.scene().Find(boss->explosion), nullptr);
    // The bar's value and the dump are read one frame after the hit.
    game.engine.Step();
    EXPECT_EQ(k.hearth(), 1.0f);
    EXPECT_EQ(game.Dump()["boss"]["lives"], 1);
    // Long enough for the hit effect to run out. Lives and reactions must stand still meanwhile: a
    // counter resting at 1 is not a new drop.
    game.RunFor(2.0);
    EXPECT_EQ(game.scene().Find(boss->explosion), nullptr);
    EXPECT_EQ(boss->lives, 1);
    EXPECT_EQ(Reactions() - reactions, 1);
    EXPECT_EQ(game.main().status, MainController::Status::Playing);

    *k.counter -= 1;
    // The last life goes from 1 to 0, and this one step must play the second reaction, win the
    // level and clear the instance.
    game.engine.Step();
    EXPECT_EQ(game.main().status, MainController::Status::Completed) << "no delay for a counter boss";
    EXPECT_TRUE(game.main().isWin);
    EXPECT_EQ(k.instance(), nullptr);
    // Once the boss is gone its lives read as "no value", which differs from a boss with 0 lives.
    EXPECT_EQ(BossLives(k.controller), std::nullopt);
    EXPECT_EQ(Reactions() - reactions, 2);
  }
}

TEST(CounterBoss, NoLivesAtTheStartWinsInTheFirstFrame) {
  nlohmann::json level = testsupport::BossFixture("BossManager2");
  level["quad"]["objects"][0]["settings"]["lives"] = 0;
  BossGame game(level);
  // The controller may not exist yet in the earliest frames, so the condition tests the pointer
  // before the status. The run gives up after 0.5 s.
  ASSERT_TRUE(game.RunUntil([] { return MainController::instance && MainController::instance->status == MainController::Status::Completed; }, 0.5));
  EXPECT_TRUE(game.main().isWin);
  EXPECT_EQ(BossManager2::instance, nullptr);
}

TEST(CounterBoss, NothingOfABossOutlivesItsLevel) {
  {
    // The inner block destroys the game before the checks below, which look at statics that could
    // otherwise still point into the destroyed level.
    BossGame game("BossManager3");
    game.RunFor(0.1);
    // Shows that there was something to clear; without it the null checks after the block would
    // pass even if no boss had ever been built.
    ASSERT_NE(BossManager3::instance, nullptr);
    ASSERT_NE(HearthBoss3::HealthBar, nullptr);
  }
  EXPECT_EQ(BossManager3::instance, nullptr);
  EXPECT_EQ(HearthBoss3::HealthBar, nullptr);
  EXPECT_EQ(BossLives(BossController::BossManager3), std::nullopt);
}

}  // namespace
