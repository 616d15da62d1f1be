// A level from start to end on fixture levels: won and lost games, the second chance and its
// timing, two paths, the combo table, stars from the score thresholds, and what is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "chain/Sphere.h"
#include "level/Compliment.h"
#include "level/Guide.h"
#include "level/MonoUtils.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Graphic.h"
#include "support/LevelFixture.h"
#include "shell/Sound.h"
#include "shooter/BallShooter.h"

namespace {

using testsupport::LevelGame;
using testsupport::LevelJson;

// One ball and its pusher: the ball rolls into the hole and the path is complete.
const std::string SHORT_WIN = LevelJson(1, {"1"}, 1000);
// A chain that stays far from its hole for the length of a test.
const std::string LONG_PLAY = LevelJson(1, {"1 2 3 1 2 3 1 2 3 1 2 3"}, 10000, 0.2f, {60.0f});
// Balls that never match, rolling fast into a short path's hole.
const std::string FAST_LOSS = LevelJson(1, {"1 2 3 1 2 3 1 2 3 1 2 3 1 2 3"}, 1000, 3.0f, {3.0f});

bool Completed(LevelGame& g) { return MainController::instance && g.main().status == MainController::Status::Completed; }

TEST(LevelEnd, AWonLevelShowsItsStarsAndMovesTheFrontierOnlyFromTheFrontier) {
  struct Case {
    int unlockBefore;
    int starsBefore;  // -1: none stored
    int target;       // the level's score target
    int unlockAfter;
    int starsAfter;
  };
  const Case cases[] = {
      {1, -1, 1000, 2, 3},      // the frontier level: one up; the bonus walk fills every threshold
      {4, -1, 1000, 4, 3},      // below the frontier: unchanged
      {1, 3, 10000000, 2, 3},   // no threshold reached: 0 stars, the record stays, the frontier still moves
  };
  for (const Case& c : cases) {
    LevelGame g(1, {{1, LevelJson(1, {"1"}, c.target)}});
    LevelController::SetUnlockLevel(c.unlockBefore);
    if (c.starsBefore >= 0) CPlayerPrefs::SetInt("num_star_level_1", c.starsBefore);
    const int winsBefore = Sound::instance->playCount(Sound::Others::Win);
    ASSERT_TRUE(g.RunUntil([&] { return Completed(g); }, 60.0)) << c.unlockBefore;
    EXPECT_TRUE(g.main().isWin);
    EXPECT_EQ(g.open(), std::vector<std::string>{"Complete"});
    auto* dialog = dynamic_cast<CompleteDialog*>(g.dialogs().current);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isWin);
    EXPECT_EQ(dialog->numStars, g.main().progress->GetReachedTarget());
    EXPECT_EQ(dialog->score, ScoreNumber::instance->Number());
    EXPECT_EQ(LevelController::GetUnlockLevel(), c.unlockAfter);
    EXPECT_EQ(LevelController::GetNumStar(1, -1), c.starsAfter);
    EXPECT_EQ(Sound::instance->playCount(Sound::Others::Win), winsBefore + 1);
    // Its win and its counted score show; the count-up ends at the score.
    g.engine.Step();
    EXPECT_TRUE(dialog->complete->activeSelf());
    EXPECT_FALSE(dialog->fail->activeSelf());
    g.RunFor(3.0);
    EXPECT_EQ(dialog->shownScore(), dialog->score);
    // The back key never closes it.
    g.Back();
    g.RunFor(0.5);
    EXPECT_EQ(g.open(), std::vector<std::string>{"Complete"});
  }
}

TEST(LevelEnd, StarsAndFrontierAreKeptInThePlayersStore) {
  TempDir dir;
  {
    LevelGame g(1, {{1, SHORT_WIN}, {2, SHORT_WIN}}, &dir);
    ASSERT_TRUE(g.RunUntil([&] { return Completed(g); }, 60.0));
    ASSERT_TRUE(g.Click("CompleteContinue"));  // the next level, after the fade
    g.RunFor(0.6);
    EXPECT_EQ(g.main().level, 2);
    EXPECT_EQ(g.main().status, MainController::Status::Playing);
  }
  LevelGame again(2, {}, &dir);
  EXPECT_EQ(LevelController::GetUnlockLevel(), 2);
  EXPECT_EQ(LevelController::GetNumStar(1, 0), 3);
  EXPECT_EQ(LevelController::GetCurrentLevel(), 2);
  EXPECT_EQ(Quillon::Utils::GetNumAttempts(1), 1);
  EXPECT_EQ(Quillon::Utils::GetNumAttempts(2), 2);  // once before the restart, once after
}

TEST(LevelEnd, TwoPathsWinWhenBothAreCompleteAtTheLaterBonusTime) {
  LevelGame g(1, {{1, LevelJson(1 + 1, {"1"}, 1000, 1.5f, {3.0f, 9.0f})}});
  ASSERT_TRUE(g.RunUntil([&] { return g.main().numCompletePaths == 1; }, 60.0));
  EXPECT_FALSE(g.main().isWin);
  const double firstEnd = g.main().completeTime;
  ASSERT_TRUE(g.RunUntil([&] { return g.main().numCompletePaths == 2; }, 60.0));
  EXPECT_TRUE(g.main().isWin);
  const double lastEnd = g.main().completeTime;
  EXPECT_GT(lastEnd, firstEnd);
  ASSERT_TRUE(g.RunUntil([&] { return Completed(g); }, 60.0));
  EXPECT_NEAR(g.now(), lastEnd, 2.5 / 60.0);
  EXPECT_EQ(g.open(), std::vector<std::string>{"Complete"});
}

TEST(SecondChance, TheFifthBallOffersItAndTheEighthEndsTheLevelOnlyAfterTwoSeconds) {
  struct Case {
    double waitAfterFifth;
    bool lost;
  };
  for (const Case c : {Case{0.5, false}, Case{2.1, true}}) {
    LevelGame g(1, {{1, LONG_PLAY}});
    g.RunFor(0.5);
    for (int i = 0; i < 4; ++i) g.main().IncreaseFallingHole();
    g.engine.Step();
    EXPECT_TRUE(g.open().empty());
    g.main().IncreaseFallingHole();
    g.engine.Step();
    EXPECT_EQ(g.open(), std::vector<std::string>{"PromoteQuit"});
    g.RunFor(c.waitAfterFifth);
    EXPECT_EQ(MainController::overnomore, c.lost ? 1 : 0);
    g.main().IncreaseFallingHole();
    g.main().IncreaseFallingHole();
    EXPECT_FALSE(Completed(g));
    g.main().IncreaseFallingHole();  // the eighth
    g.engine.Step();
    EXPECT_EQ(Completed(g), c.lost) << c.waitAfterFifth;
    if (c.lost) {
      EXPECT_FALSE(g.main().isWin);
      EXPECT_EQ(MainController::overnomore, 0);
      EXPECT_EQ(g.open(), std::vector<std::string>{"Complete"});
      EXPECT_FALSE(GameState::pauseGame);  // the offer went and took its pause with it
      EXPECT_EQ(cp::ads::counts().interstitials, 1);
    } else {
      g.main().IncreaseFallingHole();  // a ninth changes nothing
      g.RunFor(0.1);
      EXPECT_FALSE(Completed(g));
    }
  }
}

TEST(SecondChance, AScriptedLossThroughTheOfferAndItsGiveUpButton) {
  LevelGame g(1, {{1, FAST_LOSS}});
  ASSERT_TRUE(g.RunUntil([&] { return g.main().numBallFallHoles >= 5; }, 60.0));
  g.engine.Step();
  EXPECT_EQ(g.open(), std::vector<std::string>{"PromoteQuit"});
  g.RunFor(0.6);
  EXPECT_TRUE(GameState::pauseGame);  // the offer stops the play
  const int fallen = g.main().numBallFallHoles;
  g.RunFor(1.0);
  EXPECT_EQ(g.main().numBallFallHoles, fallen);
  ASSERT_TRUE(g.Click("VideoBackGiveUp"));
  EXPECT_TRUE(Completed(g));
  EXPECT_FALSE(g.main().isWin);
  EXPECT_FALSE(GameState::pauseGame);
  g.RunFor(0.5);
  EXPECT_EQ(g.open(), std::vector<std::string>{"Complete"});
  auto* dialog = dynamic_cast<CompleteDialog*>(g.dialogs().current);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->complete->activeSelf());
  EXPECT_TRUE(dialog->fail->activeSelf());
  EXPECT_FALSE(dialog->continueButton->activeSelf());
  EXPECT_EQ(LevelController::GetUnlockLevel(), 1);  // a lost level changes nothing
  EXPECT_EQ(LevelController::GetNumStar(1, -1), -1);
  // Behind the dialog the chain rolls on into the hole: the emptied path earns no bonus, and the
  // score stays the one the dialog shows.
  ASSERT_TRUE(g.RunUntil([&] { return g.main().sphereControllers.at(0)->spheres.empty(); }, 30.0));
  g.RunFor(3.0);
  EXPECT_EQ(ScoreNumber::instance->Number(), dialog->score);
  EXPECT_EQ(g.main().numBonusCompliments, 0);
  // Replay from the completion dialog: the same level afresh.
  ASSERT_TRUE(g.Click("CompleteReplay"));
  g.engine.Step();
  EXPECT_EQ(g.main().status, MainController::Status::Playing);
  EXPECT_EQ(g.main().numBallFallHoles, 0);
  EXPECT_TRUE(g.open().empty());
}

TEST(SecondChance, ABoardEmptiedIntoTheHolesDuringTheOfferIsALoss) {
  // Six balls rush into the hole: the fifth brings the offer, the sixth empties the path before
  // the offer stops the play. Giving up then, or waiting, must both lose.
  const std::string sixFast = LevelJson(1, {"1 2 3 1 2 3"}, 1000, 3.0f, {3.0f});
  for (const bool giveUp : {false, true}) {
    LevelGame g(1, {{1, sixFast}});
    ASSERT_TRUE(g.RunUntil([&] { return g.main().numCompletePaths == 1 || Completed(g); }, 60.0));
    if (giveUp && !Completed(g)) {
      ASSERT_TRUE(g.Click("VideoBackGiveUp"));
    }
    ASSERT_TRUE(g.RunUntil([&] { return Completed(g); }, 10.0));
    EXPECT_EQ(g.main().numBallFallHoles, 6);
    EXPECT_FALSE(g.main().isWin) << giveUp;
    EXPECT_EQ(LevelController::GetUnlockLevel(), 1);
    g.RunFor(0.5);
    EXPECT_EQ(g.open(), std::vector<std::string>{"Complete"});
  }
}

TEST(SecondChance, ReplayFromTheOfferReloadsTheLevelUnpaused) {
  LevelGame g(1, {{1, LONG_PLAY}});
  g.RunFor(0.5);
  for (int i = 0; i < 5; ++i) g.main().IncreaseFallingHole();
  g.RunFor(1.0);
  ASSERT_TRUE(GameState::pauseGame);
  ASSERT_TRUE(g.Click("VideoBackReplay"));
  g.engine.Step();
  EXPECT_FALSE(GameState::pauseGame);
  EXPECT_EQ(g.main().numBallFallHoles, 0);
  EXPECT_TRUE(g.open().empty());
}

TEST(Combo, EachExplosionAfterAShotClimbsTheTable) {
  LevelGame g(1, {{1, LONG_PLAY}});
  ASSERT_TRUE(g.RunUntil([&] { return !g.main().sphereControllers.empty() && !g.main().sphereControllers[0]->spheres.empty(); }, 10.0));
  ASSERT_TRUE(g.RunUntil([&] { return BallShooter::instance && BallShooter::instance->slots[0].sphere; }, 5.0));
  std::vector<Sphere*> run = {g.main().sphereControllers[0]->spheres.front()};
  struct Row {
    int bonus;
    Sound::Others sound;
  };
  using S = Sound::Others;
  const Row table[] = {{0, S::Match}, {1000, S::c1}, {2000, S::c2}, {5000, S::c3}, {10000, S::c4}, {20000, S::c5}, {20000, S::c5}};
  g.main().OnCannonShoot();
  g.main().lastComboBonus = 0;
  int expected = 0;
  for (std::size_t i = 0; i < std::size(table); ++i) {
    const int before = Sound::instance->playCount(table[i].sound);
    g.main().GiveCompliment(run);
    EXPECT_EQ(g.main().numContinuousExplode, static_cast<int>(i) + 1);
    EXPECT_EQ(Sound::instance->playCount(table[i].sound), before + 1) << i;
    EXPECT_EQ(g.main().lastComboBonus, table[i].bonus) << i;
    expected += table[i].bonus;
    if (i == 3) {  // the fourth makes the cannon's ball a fire ball
      g.RunFor(0.5);
      ASSERT_TRUE(BallShooter::instance->slots[0].sphere);
      EXPECT_EQ(BallShooter::instance->slots[0].sphere->type, Sphere::Type::Fire);
    }
    g.engine.Step();
  }
  // The first compliment pops up; the others arrive while it shows and are dropped.
  EXPECT_EQ(g.main().compliment->lastShown, Compliment::Type::GoodJob);
  // Bonuses reach the score when their markers arrive.
  g.RunFor(3.0);
  EXPECT_EQ(ScoreNumber::instance->Number(), expected);
  // The next shot starts a new combo.
  g.main().OnCannonShoot();
  g.main().GiveCompliment(run);
  EXPECT_EQ(g.main().numContinuousExplode, 1);
  EXPECT_EQ(g.main().lastComboBonus, 20000);  // unchanged: the first explosion gives none
}

TEST(Combo, ABonusArrivesAfterItsDistanceAtSevenUnitsASecond) {
  LevelGame g(1, {{1, LONG_PLAY}});
  g.RunFor(0.2);
  const cp::Vec3 target = MonoUtils::instance->scoreMoveTarget;
  const cp::Vec3 start = target + cp::Vec3(0.0f, -14.0f, 0.0f);
  g.main().GiveCompliment(start, 1000);
  g.RunFor(1.9);
  EXPECT_EQ(ScoreNumber::instance->Number(), 0);
  g.RunFor(0.2);
  EXPECT_EQ(ScoreNumber::instance->Number(), 1000);
}

TEST(Stars, ThresholdsReachedAtAnyTimeCount) {
  LevelGame g(1, {{1, LONG_PLAY}});  // target 10000, thresholds 0.3, 0.6, 1.0
  g.RunFor(0.2);
  CProgress& bar = *g.main().progress;
  const float fullWidth = bar.maxWidth;
  ScoreNumber::instance->AddScore(6500);
  EXPECT_EQ(bar.GetReachedTarget(), 2);
  EXPECT_TRUE(bar.stars[0]->activeSelf());
  EXPECT_TRUE(bar.stars[1]->activeSelf());
  EXPECT_FALSE(bar.stars[2]->activeSelf());
  EXPECT_NEAR(bar.rectransform->size().x, 0.65f * fullWidth, 0.5f);
  ScoreNumber::instance->AddScore(-1500);  // a boss takes points back
  EXPECT_EQ(bar.GetReachedTarget(), 2);
  ScoreNumber::instance->AddScore(20000);
  EXPECT_EQ(bar.GetReachedTarget(), 3);
  EXPECT_NEAR(bar.rectransform->size().x, fullWidth, 0.5f);  // full, not beyond
  // A bar without a target counts nothing.
  bar.maxProgress = 0.0f;
  bar.reachTargets.assign(3, false);
  ScoreNumber::instance->AddScore(100);
  EXPECT_EQ(bar.GetReachedTarget(), 0);
}

TEST(LevelStart, GuidesAttemptsAndTipsFollowTheGuideTable) {
  for (int level : {2, 3}) {
    LevelGame g(level, {{level, LONG_PLAY}});
    g.RunFor(0.2);
    EXPECT_EQ(Quillon::Utils::GetNumAttempts(level), 1);
    EXPECT_EQ(Quillon::Utils::IsTipShown(level), level == 2);
    EXPECT_EQ(GuideController::instance->IsShowing(Guide::Type::TipSkipBall), level == 2);
    if (level == 2) {
      ASSERT_TRUE(g.Click("GuideOk"));
      EXPECT_FALSE(GuideController::instance->IsShowing(Guide::Type::TipSkipBall));
      EXPECT_TRUE(CPlayerPrefs::GetBool("is_guide_TipSkipBall_done", false));
    }
    EXPECT_EQ(MainController::instance->level, level);
  }
}

}  // namespace

namespace {

TEST(CompletionDialog, StarsAndScoreAnimateByTheTable) {
  testsupport::LevelGame g(1, {{1, LONG_PLAY}});
  g.RunFor(0.2);
  struct Case {
    int stars;
    bool win;
    const char* starsState;  // the star animator's state a second in
    int score;
    int lit;  // filled stars on show once the dialog has settled
  };
  const Case cases[] = {{0, true, "Idle", 0, 0}, {1, true, "Doneone", 26, 1}, {2, true, "Donetwo", 5200, 2},
                        {4, true, "Donethree", 100, 3}, {3, false, "Idle", 26, 0}};
  // Counts the lit stars anywhere under the dialog.
  const auto litStars = [](const cp::Object& root) {
    int n = 0;
    const std::function<void(const cp::Object&)> walk = [&](const cp::Object& o) {
      if (o.name().rfind("StarFilled", 0) == 0 && o.activeInHierarchy()) ++n;
      for (const cp::Object* c : o.children()) walk(*c);
    };
    walk(root);
    return n;
  };
  for (const Case& c : cases) {
    auto* d = dynamic_cast<CompleteDialog*>(g.dialogs().GetDialog(DialogType::Complete));
    ASSERT_NE(d, nullptr);
    d->numStars = c.stars;
    d->isWin = c.win;
    d->score = c.score;
    g.dialogs().ShowDialog(d, DialogShow::REPLACE_CURRENT);
    g.engine.Step();
    // The count-up starts after 0.4 s in steps of score / 52 (at least 1), every 0.03 s.
    g.RunFor(CompleteDialog::SCORE_DELAY + 0.005);
    const int step = std::max(1, c.score / 52);
    EXPECT_EQ(d->shownScore(), std::min(step, c.score)) << c.score;
    g.RunFor(CompleteDialog::STARS_DELAY);
    EXPECT_EQ(d->starsAnim->currentStateName(), c.starsState) << c.stars;
    g.RunFor(4.0);  // a hundred steps of two frames each
    EXPECT_EQ(d->shownScore(), c.score);
    EXPECT_EQ(d->scoreText->text, std::to_string(c.score));
    EXPECT_NE(d->scoreAnim->currentStateName(), "Idle");  // "animate" fired at the end
    EXPECT_EQ(litStars(d->object()), c.lit) << c.stars;
  }
}

}  // namespace
