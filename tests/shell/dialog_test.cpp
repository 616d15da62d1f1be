// The dialog stack on the level scene: show modes, the back key, pausing dialogs however they
// close, the pause dialog's interstitial cadence, the replay confirmation, and the toast queue.
#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Controls.h"

namespace {

using testsupport::LevelGame;
using testsupport::LevelJson;
using Names = std::vector<std::string>;

const std::string LONG_PLAY = LevelJson(1, {"1 2 3 1 2 3 1 2 3"}, 10000, 0.2f, {60.0f});

class Dialogs : public testing::Test {
 protected:
  void SetUp() override { g.RunFor(0.2); }
  bool OverlayOn() {
    cp::Object* o = g.scene().Find("DialogOverlay");
    return o && o->activeSelf();
  }
  LevelGame g{1, {{1, LONG_PLAY}}};
};

TEST_F(Dialogs, ShowModesKeepTheStackInOrder) {
  DialogController& d = g.dialogs();
  int closedEvents = 0;
  d.onDialogsClosed.Add([&] { ++closedEvents; });

  // Only when nothing else is up.
  ASSERT_NE(d.ShowDialog(DialogType::Pause), nullptr);
  EXPECT_EQ(d.ShowDialog(DialogType::Rate), nullptr);
  g.engine.Step();
  EXPECT_EQ(g.open(), Names{"Pause"});
  EXPECT_TRUE(OverlayOn());
  Dialog* pause = d.current;

  // A confirmation stacked over it hides it; No brings it back with its show animation.
  ASSERT_TRUE(g.Click("ReplayButton"));
  EXPECT_EQ(g.open(), (Names{"YesNo", "Pause"}));
  EXPECT_FALSE(pause->object().activeSelf());
  g.RunFor(0.5);
  ASSERT_TRUE(g.Click("YesNoNo"));
  g.RunFor(0.5);
  EXPECT_EQ(g.open(), Names{"Pause"});
  EXPECT_EQ(d.current, pause);
  EXPECT_TRUE(pause->object().activeSelf());
  EXPECT_TRUE(pause->IsShowing());

  // Over the current one: both stay visible; closing the top leaves the one below current.
  OkDialog* ok = d.ShowOkDialog("Note", "Something to read", nullptr, DialogShow::OVER_CURRENT);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(g.open(), (Names{"Ok", "Pause"}));
  EXPECT_TRUE(pause->object().activeSelf());
  g.RunFor(0.5);
  ASSERT_TRUE(g.Click("OkOk"));
  g.RunFor(1.0);  // the Ok dialog's hiding and the pause dialog's return
  EXPECT_EQ(g.open(), Names{"Pause"});
  EXPECT_EQ(closedEvents, 0);

  // Replacing closes the current one; closing the new one leaves nothing open.
  d.ShowDialog(DialogType::Rate, DialogShow::REPLACE_CURRENT);
  EXPECT_EQ(g.open(), Names{"Rate"});
  g.RunFor(0.5);
  EXPECT_EQ(d.dialogs.size(), 1u);
  ASSERT_TRUE(g.Click("RateNo"));
  g.RunFor(0.5);
  EXPECT_FALSE(d.IsDialogShowing());
  EXPECT_TRUE(d.dialogs.empty());
  EXPECT_EQ(closedEvents, 1);
  EXPECT_FALSE(OverlayOn());
  EXPECT_GT(Quillon::Utils::GetAskRateTime(), 0.0);
}

TEST_F(Dialogs, TheBackKeyOpensThePauseDialogAndClosesTheTopDialogOnly) {
  g.Back();
  EXPECT_EQ(g.open(), Names{"Pause"});
  g.RunFor(0.5);
  g.dialogs().ShowOkDialog("", "Over the pause", nullptr, DialogShow::OVER_CURRENT);
  g.RunFor(0.5);
  g.Back();  // closes the top one only, and opens nothing
  g.RunFor(0.5);
  EXPECT_EQ(g.open(), Names{"Pause"});
  g.Back();
  g.RunFor(0.5);
  EXPECT_TRUE(g.open().empty());
  // After the end the back key opens nothing and leaves the completion dialog up.
  g.main().OnComplete();
  g.RunFor(0.5);
  g.Back();
  g.RunFor(0.5);
  EXPECT_EQ(g.open(), Names{"Complete"});
}

TEST_F(Dialogs, APausingDialogNeverLeavesThePlayFrozen) {
  // Each way out: the back key early and late, the close button, Continue.
  struct Case {
    double after;
    const char* button;  // null: the back key
  };
  const Case cases[] = {{0.2, nullptr}, {1.0, nullptr}, {0.2, "PauseClose"}, {1.0, "PauseClose"}, {1.0, "PauseContinue"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(g.Click("PauseButton"));
    EXPECT_EQ(g.open(), Names{"Pause"});
    g.RunFor(c.after);
    EXPECT_EQ(GameState::pauseGame, c.after > Dialog::PAUSE_DELAY);
    if (c.button) ASSERT_TRUE(g.Click(c.button));
    else g.Back();
    g.RunFor(1.0);  // past the delayed pause of an early close
    EXPECT_TRUE(g.open().empty()) << c.after;
    EXPECT_FALSE(GameState::pauseGame) << c.after << (c.button ? c.button : " back");
  }
  // The offer of a second chance as well.
  for (int i = 0; i < 5; ++i) g.main().IncreaseFallingHole();
  g.RunFor(0.1);
  g.Back();
  g.RunFor(1.0);
  EXPECT_TRUE(g.open().empty());
  EXPECT_FALSE(GameState::pauseGame);
}

TEST_F(Dialogs, EverySecondPauseDialogShowsAnInterstitial) {
  const int expected[] = {0, 1, 1, 2, 2};
  for (int opening = 0; opening < 5; ++opening) {
    ASSERT_TRUE(g.Click("PauseButton"));
    g.engine.Step();
    EXPECT_EQ(cp::ads::counts().interstitials, expected[opening]) << opening + 1;
    ASSERT_TRUE(g.Click("PauseContinue"));
    g.RunFor(0.5);
  }
}

TEST_F(Dialogs, EverySecondCompletionDialogOfARunShowsAnInterstitial) {
  // Won levels, so the loss's own request stays out of the count.
  const int expected[] = {0, 1, 1, 2};
  for (int shown = 0; shown < 4; ++shown) {
    g.main().isWin = true;
    g.main().OnComplete();
    g.engine.Step();
    g.engine.Step();
    EXPECT_EQ(cp::ads::counts().interstitials, expected[shown]) << shown + 1;
    ASSERT_TRUE(g.Click("CompleteReplay"));
    g.RunFor(0.2);
  }
}

TEST_F(Dialogs, PauseTogglesApplyOnContinue) {
  ASSERT_TRUE(g.Click("PauseButton"));
  g.RunFor(0.5);
  ASSERT_TRUE(g.Click("PauseMusic"));
  ASSERT_TRUE(g.Click("PauseSound"));
  EXPECT_TRUE(CPlayerPrefs::GetBool("music_enabled", true));  // not yet
  ASSERT_TRUE(g.Click("PauseContinue"));
  EXPECT_FALSE(CPlayerPrefs::GetBool("music_enabled", true));
  EXPECT_FALSE(CPlayerPrefs::GetBool("sound_enabled", true));
}

TEST_F(Dialogs, ReplayAfterConfirmationReloadsTheLevel) {
  g.main().IncreaseFallingHole();
  ASSERT_TRUE(g.Click("ReplayButton"));
  ASSERT_TRUE(g.Click("YesNoYes"));
  g.engine.Step();
  EXPECT_EQ(g.main().numBallFallHoles, 0);
  EXPECT_TRUE(g.open().empty());
}

TEST_F(Dialogs, ThreeToastsFollowOneAnother) {
  Toast& t = *Toast::instance;
  t.ShowMessage("one", 1.5);
  t.ShowMessage("two", 1.0);
  t.ShowMessage("three", 0.5);
  const double start = g.now();
  struct Seen {
    double at;
    const char* msg;
  };
  // Each message stays its own time, then the 1 s hiding; the next follows.
  const Seen seen[] = {{0.1, "one"}, {2.4, "one"}, {2.6, "two"}, {4.4, "two"}, {4.6, "three"}, {5.9, "three"}, {6.1, ""}};
  for (const Seen& s : seen) {
    g.engine.RunUntil(start + s.at);
    EXPECT_EQ(t.shownMessage(), s.msg) << s.at;
  }
  EXPECT_FALSE(t.isShowing);
  EXPECT_TRUE(t.queue.empty());
}

}  // namespace
