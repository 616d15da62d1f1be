// The direct-hit bosses: each fired ball that touches the body takes a life and bursts on it; the
// last one starts the death, and 2 s later the body is gone and the level is won with the kill
// bonus.
#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "bosses/BossManager.h"
#include "bosses/HealthBars.h"
#include "level/LevelDialogs.h"
#include "level/ScoreNumber.h"
#include "platform/anim/SkeletonAnimation.h"
#include "shell/Sound.h"

namespace {

using testsupport::BossGame;
using O = Sound::Others;

// Gives 0 when there is no sound object, so a missing one shows up as a failed count and not as a
// crash.
int Plays(O effect) { return Sound::instance ? Sound::instance->playCount(effect) : 0; }

// Aims at the position in the state dump, flattened to z = 0. Call it only while the boss exists:
// once the dump's boss entry is null, looking up "pos" in it throws.
cp::Vec3 BossAt(BossGame& game) {
  const nlohmann::json d = game.Dump();
  const nlohmann::json& p = d["boss"]["pos"];
  return {p[0].get<float>(), p[1].get<float>(), 0.0f};
}

TEST(BossManager, DiesOnTheThirdBallAndTheLevelCompletesTwoSecondsLater) {
  BossGame game("BossManager");
  game.RunFor(0.1);
  ASSERT_NE(BossManager::instance, nullptr);
  // This reference is good only until the body is gone. The checks after the death therefore go
  // through BossManager::instance, which is null by then.
  BossManager& boss = *BossManager::instance;
  EXPECT_EQ(boss.maxlife, 3);
  const nlohmann::json first = game.Dump()["boss"];
  EXPECT_EQ(first["kind"], "BossManager");
  EXPECT_EQ(first["lives"], 3);
  EXPECT_EQ(first["hearth"], 3.0);
  EXPECT_EQ(first["visible"], true);
  EXPECT_EQ(first["dying"], false);
  EXPECT_TRUE(first["waypoint"].is_null());  // it stands still
  ASSERT_NE(boss.skeletonAnimation->GetCurrent(1), nullptr);
  EXPECT_EQ(boss.skeletonAnimation->GetCurrent(1)->animation, "idle");

  // Hit sounds are counted from here, so plays before the first shot don't matter.
  const int hitSounds = Plays(O::Trungboss);
  // Lives go 3 to 2, 1 and 0. Each run stops in the frame the expected count is reached, or fails
  // after 2 s, so the checks below see the state right after the hit.
  for (int hit = 1; hit <= 3; ++hit) {
    ASSERT_TRUE(game.FireAt(BossAt(game))) << hit;
    ASSERT_TRUE(game.RunUntil([&] { return boss.lives == 3 - hit; }, 2.0)) << hit;
    // The ball burst on the body.
    EXPECT_TRUE(game.Dump()["flying"].empty());
    EXPECT_TRUE(GameState::IsNormal());
    // The third hit is left out because it starts the death, whose animation is checked after the
    // loop.
    if (hit < 3) {
      EXPECT_EQ(boss.skeletonAnimation->GetCurrent(1)->animation, "trungdan");
      // The health bar's value is read one frame after the lives have changed.
      game.engine.Step();
      EXPECT_EQ(HealthBoss::hearth, 3.0f - hit);
      EXPECT_EQ(game.Dump()["boss"]["hearth"], 3.0 - hit);
    }
  }
  EXPECT_EQ(Plays(O::Trungboss) - hitSounds, 3);
  EXPECT_EQ(boss.lives, 0);
  // Both limits below are measured from the last hit: still playing 1.9 s after it, completed by
  // 2.05 s.
  const double died = game.now();
  EXPECT_EQ(game.Dump()["boss"]["dying"], true);
  // A skeleton without a "die" animation skips this check.
  if (boss.skeletonAnimation->HasAnimation("die")) {
    EXPECT_EQ(boss.skeletonAnimation->GetCurrent(1)->animation, "die");
  }
  EXPECT_EQ(Plays(O::bossdie), 1);

  game.engine.RunUntil(died + 1.9);
  EXPECT_EQ(game.main().status, MainController::Status::Playing);
  EXPECT_EQ(Plays(O::bossdie), 1) << "the death sound plays once, not every frame";
  game.engine.RunUntil(died + 2.05);
  EXPECT_EQ(game.main().status, MainController::Status::Completed);
  EXPECT_TRUE(game.main().isWin);
  EXPECT_EQ(BossManager::instance, nullptr);
  EXPECT_TRUE(game.Dump()["boss"].is_null());
  EXPECT_TRUE(game.Dump()["level"]["isWin"].get<bool>());
}

// Lowers the first object's lives to 1, so a single ball starts the death.
nlohmann::json OneLife() {
  nlohmann::json level = testsupport::BossFixture("BossManager");
  level["quad"]["objects"][0]["settings"]["lives"] = 1;
  return level;
}

TEST(BossManager, TheCompletionTakesTheBonusAndTheDisplayGetsItBackWhenTheMarkersArrive) {
  BossGame game(OneLife());
  game.RunFor(0.1);
  // Taken before the shot: the sums below hold only if the hit itself scores nothing beyond the
  // kill bonus.
  const int before = ScoreNumber::instance->Number();
  ASSERT_TRUE(game.FireAt(BossAt(game)));
  ASSERT_TRUE(game.RunUntil([&] { return game.main().status == MainController::Status::Completed; }, 4.0));
  auto* dialog = dynamic_cast<CompleteDialog*>(game.dialogs().current);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->score, before + BossLife::KILL_BONUS);
  EXPECT_TRUE(dialog->isWin);
  // The display dropped back at once; the bonus is added again when its markers arrive.
  EXPECT_EQ(ScoreNumber::instance->Number(), before);
  EXPECT_EQ(game.Dump()["score"], before);
  // Stops at the first change of the display and then expects the whole bonus, so it has to arrive
  // in one piece.
  ASSERT_TRUE(game.RunUntil([&] { return ScoreNumber::instance->Number() != before; }, 5.0));
  EXPECT_EQ(ScoreNumber::instance->Number(), before + BossLife::KILL_BONUS);
}

TEST(BossManager, HitsWhileDyingTakeLivesBelowZeroWithoutASecondEnd) {
  BossGame game(OneLife());
  game.RunFor(0.1);
  ASSERT_TRUE(game.FireAt(BossAt(game)));
  ASSERT_TRUE(game.Land());
  game.engine.Step();
  // The first ball took the only life, 1 to 0; this one lands during the 2 s of dying and makes it
  // -1.
  ASSERT_TRUE(game.FireAt(BossAt(game)));
  ASSERT_TRUE(game.Land());
  game.engine.Step();
  ASSERT_NE(BossManager::instance, nullptr);
  EXPECT_EQ(BossManager::instance->lives, -1);
  EXPECT_EQ(game.Dump()["boss"]["hearth"], -1.0);
  ASSERT_TRUE(game.RunUntil([&] { return game.main().status == MainController::Status::Completed; }, 3.0));
  // A second completion is ignored by the level: the win stands and one dialog is shown.
  const int score = dynamic_cast<CompleteDialog*>(game.dialogs().current)->score;
  // Cleared by hand so that a second completion, if it were acted on, could not pass for the same
  // win.
  game.main().isWin = false;
  game.main().OnComplete();
  EXPECT_EQ(dynamic_cast<CompleteDialog*>(game.dialogs().current)->score, score);
  EXPECT_EQ(game.Dump()["level"]["status"], "Completed");
  EXPECT_EQ(game.Dump()["report"]["result"], "won");
}

TEST(BossManager, AChainRollingUnderTheBodyDoesNotHurtIt) {
  nlohmann::json level = testsupport::BossFixture("BossManager");
  level["quad"]["objects"][0]["position"] = {-3.0, 5.0};  // over the path where the chain comes in
  BossGame game(level);
  // Four balls on the path mean the chain has come in beneath the body.
  ASSERT_TRUE(game.RunUntil([&] { return game.Dump()["paths"][0]["balls"].size() >= 4; }, 20.0));
  ASSERT_NE(BossManager::instance, nullptr);
  EXPECT_EQ(BossManager::instance->lives, 3);
}

TEST(BossManagerDacBiet, OnlyThunderBallsHurtIt) {
  BossGame game("BossManagerDacBiet");
  game.RunFor(0.1);
  ASSERT_NE(BossManagerDacBiet::instance, nullptr);
  BossManagerDacBiet& boss = *BossManagerDacBiet::instance;
  const int hitSounds = Plays(O::Trungboss);
  ASSERT_TRUE(game.FireAt(BossAt(game)));
  ASSERT_TRUE(game.Land());
  game.engine.Step();
  // An ordinary ball still lowers the lives and the hearth value to 2; what it lacks is the hit
  // sound and the "trungdan" animation, which the thunder ball below brings.
  EXPECT_EQ(boss.lives, 2);
  EXPECT_EQ(HearthBossDacBiet::hearth, 2.0f);
  EXPECT_EQ(Plays(O::Trungboss), hitSounds);
  EXPECT_EQ(boss.skeletonAnimation->GetCurrent(1)->animation, "idle");

  // A thunder ball hurts it and flies on through.
  ASSERT_TRUE(game.RunUntil([] { return BallShooter::instance->slots[0].sphere && GameState::IsNormal(); }, 3.0));
  // Needs a ball in the first slot and a normal game state, hence the wait above; the type is
  // checked after a step, before firing.
  BallShooter::instance->Hold(Sphere::Type::Thunder, std::nullopt);
  game.engine.Step();
  ASSERT_EQ(BallShooter::instance->slots[0].sphere->type, Sphere::Type::Thunder);
  ASSERT_TRUE(game.FireAt(BossAt(game)));
  // Tests for fewer than 2, not exactly 1, as this ball is not used up by the hit.
  ASSERT_TRUE(game.RunUntil([&] { return boss.lives < 2; }, 2.0));
  EXPECT_EQ(Plays(O::Trungboss), hitSounds + 1);
  EXPECT_EQ(boss.skeletonAnimation->GetCurrent(1)->animation, "trungdan");
}

}  // namespace
