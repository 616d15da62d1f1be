// The rubies balance, the shop, the continue offer and the advertising that pays or interrupts:
// the real level and map scenes, with the simulated ads filled (or not) as each case asks.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LevelFixture.h"
#include "../progress/MapGame.h"
#include "../util/ServicesFixture.h"
#include "chain/GameState.h"
#include "economy/AdmobController.h"
#include "economy/CurrencyController.h"
#include "economy/RawPrefs.h"
#include "economy/ShopDialog.h"
#include "level/BoosterNumber.h"
#include "level/LevelDialogs.h"
#include "platform/audio/AudioSource.h"
#include "platform/debug/DebugHooks.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "shell/Music.h"
#include "util/CUtils.h"

namespace {

using testsupport::LevelGame;
using testsupport::LevelJson;
using maptest::MapGame;
using Names = std::vector<std::string>;
using servicestest::LogCapture;

const std::string LONG_PLAY = LevelJson(1, {"1 2 3 1 2 3 1 2 3"}, 10000, 0.2f, {60.0f});
// Filled at once, answered a quarter second after each request.
const cp::ads::SimulationSettings FILLED{0.25, 1.0};

// The JSON is a snapshot built at the call. A test that clicks or steps the engine has to dump
// again to see what changed.
nlohmann::json Dump(cp::Scene& scene) {
  nlohmann::json dump = nlohmann::json::object();
  scene.debug().WriteDump(dump);
  return dump;
}

std::string ToastText() { return Toast::instance ? Toast::instance->shownMessage() : ""; }

// Null without a dialog controller, without an open dialog and when the open one is of another
// type: dynamic_cast gives null for a null pointer too.
ShopDialog* Shop() { return DialogController::instance ? dynamic_cast<ShopDialog*>(DialogController::instance->current) : nullptr; }

// --- the balance ---

TEST(Currency, ANewPlayerHasTenAndACreditTellsChangedThenIncreasedAndIsSaved) {
  servicestest::Services s;
  TempDir dir;
  std::string error;
  const auto store = cp::Preferences::Open(dir / "prefs.sqlite3", error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  std::string told;
  // The handler reads the balance while it is being told, so "changed 14" also shows that 10 + 4
  // was in place before the event went out. The second event carries the credited amount, 4, and
  // not the new balance.
  const auto a = CurrencyController::onBalanceChanged.Add([&] { told += "changed " + std::to_string(CurrencyController::GetBalance()) + ";"; });
  const auto b = CurrencyController::onBallanceIncreased.Add([&](int v) { told += "increased " + std::to_string(v) + ";"; });
  CurrencyController::CreditBalance(4);
  EXPECT_EQ(told, "changed 14;increased 4;");
  // Nothing in the test saves the store, so no pending changes means that the credit saved itself.
  EXPECT_FALSE(store->HasPendingChanges());
  CurrencyController::CreditBalance(-3);  // not a credit
  CurrencyController::CreditBalance(0);
  EXPECT_EQ(told, "changed 14;increased 4;");
  EXPECT_EQ(CurrencyController::GetBalance(), 14);
  // The events are static and outlive the test, while both handlers hold references to its locals.
  // Left subscribed, they would write to a dead string at the next credit.
  CurrencyController::onBalanceChanged.Remove(a);
  CurrencyController::onBallanceIncreased.Remove(b);
}

TEST(Currency, ADebitNeverTakesMoreThanTheBalance) {
  servicestest::Services s;
  // A debit goes through only when it is above zero and no larger than the balance: 10 - 10 leaves
  // 0, while 10 - 11 is refused whole and leaves 10. A balance already below zero refuses even a
  // debit of 0, and a debit of -3 must not turn into a credit.
  const struct {
    int balance, debit;
    bool taken;
    int after;
  } cases[] = {{10, 10, true, 0}, {10, 6, true, 4}, {10, 11, false, 10}, {0, 1, false, 0},
               {-5, 1, false, -5}, {-5, 0, false, -5}, {10, 0, false, 10}, {10, -3, false, 10}};
  for (const auto& c : cases) {
    CurrencyController::SetBalance(c.balance);
    int changed = 0;
    // Subscribed after SetBalance, so that only what the debit itself announces is counted: one
    // event when taken, none when refused.
    const auto id = CurrencyController::onBalanceChanged.Add([&] { ++changed; });
    EXPECT_EQ(CurrencyController::DebitBalance(c.debit), c.taken) << c.balance << " - " << c.debit;
    EXPECT_EQ(CurrencyController::GetBalance(), c.after) << c.balance << " - " << c.debit;
    EXPECT_EQ(changed, c.taken ? 1 : 0) << c.balance << " - " << c.debit;
    CurrencyController::onBalanceChanged.Remove(id);
  }
}

TEST(Currency, ADamagedBalanceReadsAsTheDefaultAndAHugeCreditStaysAtTheTop) {
  servicestest::Services s;
  LogCapture log;
  s.store->SetString(CurrencyController::CURRENCY, "not a balance");
  EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY);
  // Two below the top plus 5 would pass INT_MAX by 3 and overflow a signed int; the credit has to
  // stop at INT_MAX.
  CurrencyController::SetBalance(INT_MAX - 2);
  CurrencyController::CreditBalance(5);
  EXPECT_EQ(CurrencyController::GetBalance(), INT_MAX);
}

// --- the shop ---

class Economy : public testing::Test {
 protected:
  void SetUp() override { g.RunFor(0.5); }
  // The footer's booster with no count left opens the shop.
  void OpenShopFromBooster(int id) {
    Quillon::Utils::SetBoosterNumber(id, 0);
    std::string error;
    ASSERT_TRUE(g.scene().debug().RunScriptHandler("booster", id, error)) << error;
    g.engine.Step();
    ASSERT_NE(Shop(), nullptr);
  }
  LevelGame g{1, {{1, LONG_PLAY}}, nullptr, FILLED};
};

TEST_F(Economy, APackCostsTenRubiesAndWithTooFewTheRubiesTabOpens) {
  // Both packs bought cost 10, but their size depends on the id: 5 for id 3, 3 for id 1. 25 - 10
  // leaves 15; with 9 nothing is taken, nothing is added and tab 1 opens in place of tab 0.
  const struct {
    int balance, id, rubies, added;
    const char* toast;
    int tab;
  } cases[] = {{10, 3, 0, 5, "Succesful", 0}, {25, 1, 15, 3, "Succesful", 0}, {9, 0, 9, 0, "Not enough rubies, please buy more.", 1}};
  for (const auto& c : cases) {
    CurrencyController::SetBalance(c.balance);
    // Opened through booster 4, which no case buys: the helper sets that booster's count to 0, and
    // this must not disturb the counts compared below.
    OpenShopFromBooster(4);
    EXPECT_EQ(Shop()->currentTab(), ShopDialog::BOOSTERS_TAB);
    EXPECT_TRUE(Dump(g.scene())["ads"]["bannerVisible"]) << c.balance;  // the bottom banner, with the shop
    const int before = Quillon::Utils::GetBoosterNumber(c.id);
    ASSERT_TRUE(g.Click("ShopBuy" + std::to_string(c.id)));
    EXPECT_EQ(CurrencyController::GetBalance(), c.rubies) << c.balance;
    EXPECT_EQ(Quillon::Utils::GetBoosterNumber(c.id), before + c.added) << c.balance;
    EXPECT_EQ(ToastText(), c.toast) << c.balance;
    EXPECT_EQ(Dump(g.scene())["shop"]["tab"], c.tab) << c.balance;
    // The label on the level screen follows a purchase.
    if (c.added > 0) {
      EXPECT_EQ(g.scene().Find("LevelRubiesText")->Get<cp::ui::Text>()->text, std::to_string(c.rubies));
    }
    ASSERT_TRUE(g.Click("ShopClose"));
    g.RunFor(2.6);  // the shop and the toast are gone
    EXPECT_FALSE(GameState::pauseGame);
    EXPECT_FALSE(Dump(g.scene())["ads"]["bannerVisible"]);
  }
}

TEST_F(Economy, NoWayOfPressingBuySpendsMoreThanTheBalance) {
  // 15 pays for one pack of 10 and leaves 5, too little for another. If the second press went by
  // the balance from before the first, it would show as -5 rubies and two boosters.
  CurrencyController::SetBalance(15);
  OpenShopFromBooster(0);
  const int rain = Quillon::Utils::GetBoosterNumber(0);
  // Two presses in one frame buy one pack: the second finds 5 rubies.
  ASSERT_TRUE(cp::ui::ClickNamed(g.scene(), "ShopBuy0"));
  ASSERT_TRUE(cp::ui::ClickNamed(g.scene(), "ShopBuy0"));
  g.engine.Step();
  EXPECT_EQ(CurrencyController::GetBalance(), 5);
  EXPECT_EQ(Quillon::Utils::GetBoosterNumber(0), rain + 1);
  EXPECT_EQ(Shop()->currentTab(), ShopDialog::RUBIES_TAB);  // where the second press sent the player
  ASSERT_TRUE(g.Click("ShopTab0"));
  g.RunFor(0.5);  // at rest: closing plays its hiding animation
  // A shop on its way out sells nothing, whatever the balance.
  CurrencyController::SetBalance(40);
  ASSERT_TRUE(cp::ui::ClickNamed(g.scene(), "ShopClose"));
  // The press still finds its button, since no frame has passed since the close; the refusal has
  // to come from the shop.
  ASSERT_TRUE(cp::ui::ClickNamed(g.scene(), "ShopBuy2"));
  g.engine.Step();
  EXPECT_EQ(CurrencyController::GetBalance(), 40);
  EXPECT_EQ(Quillon::Utils::GetBoosterNumber(2), 2);
  EXPECT_EQ(CUtils::GetLeaderboardScore(), 0);  // spending is not earning
}

// --- the continue offer ---

TEST(ContinueOffer, SixRubiesContinueAndFiveOpenTheShopOnItsRubiesTab) {
  // 6 is exactly the price and 5 is one short. Each balance gets a new game, because the offer is
  // taken in one and left for the shop in the other.
  for (const int balance : {6, 5}) {
    LevelGame g{1, {{1, LONG_PLAY}}, nullptr, FILLED};
    CurrencyController::SetBalance(balance);
    for (int i = 0; i < 5; ++i) g.main().IncreaseFallingHole();
    g.RunFor(0.7);
    ASSERT_EQ(g.open(), Names{"PromoteQuit"});
    EXPECT_TRUE(GameState::pauseGame);
    ASSERT_TRUE(g.Click("VideoBackRubies"));
    if (balance == 6) {
      EXPECT_EQ(CurrencyController::GetBalance(), 0);
      EXPECT_FALSE(GameState::pauseGame);
      EXPECT_TRUE(GameState::IsBackwarding());
      g.RunFor(0.5);
      EXPECT_TRUE(g.open().empty());
    } else {
      EXPECT_EQ(CurrencyController::GetBalance(), 5);
      EXPECT_EQ(ToastText(), "Not enough rubies, please buy more.");
      EXPECT_EQ(RawPrefs::GetInt(RawPrefs::BUY_RUBI), 3);
      EXPECT_TRUE(GameState::pauseGame);  // no ball rolls while the shop takes the offer's place
      g.RunFor(0.5);
      EXPECT_EQ(g.open(), Names{"Shop"});
      EXPECT_EQ(Shop()->currentTab(), ShopDialog::RUBIES_TAB);
      EXPECT_FALSE(GameState::IsBackwarding());
    }
  }
}

// --- advertising ---

TEST_F(Economy, EverySecondPauseShowsAnInterstitialThatTakesTheKeysAndDucksTheMusic) {
  g.RunFor(1.5);  // the level's track plays
  // Taken before any ad, so that later checks compare with the full volume: this value times
  // DUCKED_VOLUME during the ad, and this value again after the close.
  const float volume = Music::instance->audioSource->volume();
  // Running totals after each of four openings, not counts per opening: pauses 2 and 4 bring an
  // ad, 1 and 3 leave the total as it was.
  const int expected[] = {0, 1, 1, 2};
  for (int opening = 0; opening < 4; ++opening) {
    ASSERT_TRUE(g.Click("PauseButton"));
    g.RunFor(0.1);
    const nlohmann::json ads = Dump(g.scene())["ads"];
    EXPECT_EQ(ads["interstitialsShown"], expected[opening]) << opening + 1;
    if (ads["showing"] == "interstitial") {
      EXPECT_FLOAT_EQ(Music::instance->audioSource->volume(), volume * AdmobController::DUCKED_VOLUME);
      g.Back();  // the ad's, not the game's: the pause dialog stays
      EXPECT_EQ(g.open(), Names{"Pause"});
      EXPECT_FALSE(g.Click("AdClose"));  // its close button comes after two seconds
      g.RunFor(2.0);
      ASSERT_TRUE(g.Click("AdClose"));
      EXPECT_TRUE(Dump(g.scene())["ads"]["showing"].is_null());
      EXPECT_FLOAT_EQ(Music::instance->audioSource->volume(), volume);
    }
    ASSERT_TRUE(g.Click("PauseContinue"));
    g.RunFor(1.0);  // a new interstitial loads meanwhile
  }
}

TEST_F(Economy, TheContinueOffersVideoPaysNothingAndResumesTheLevel) {
  for (int i = 0; i < 5; ++i) g.main().IncreaseFallingHole();
  g.RunFor(0.7);
  ASSERT_TRUE(g.Click("VideoBackWatch"));
  // VIDEO_CLICK is set to a non-zero value at the press and is back to 0 once the video has ended.
  EXPECT_EQ(RawPrefs::GetInt(RawPrefs::VIDEO_CLICK), 3);
  g.RunFor(0.1);
  EXPECT_EQ(Dump(g.scene())["ads"]["showing"], "rewarded");
  g.RunFor(5.0);
  // 10 is the balance of a new player: this video is rewarded with the continue, not with the six
  // rubies that the map's video gives.
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_EQ(RawPrefs::GetInt(RawPrefs::VIDEO_CLICK), 0);
  EXPECT_FALSE(GameState::pauseGame);
  EXPECT_TRUE(GameState::IsBackwarding());
  g.RunFor(0.5);
  EXPECT_TRUE(g.open().empty());
}

TEST(CompletionBanner, TheBigBannerGoesWithTheCompletionDialogWhicheverWayThePlayerLeaves) {
  for (const char* button : {"CompleteReplay", "CompleteContinue"}) {
    LevelGame g{1, {{1, LONG_PLAY}, {2, LONG_PLAY}}, nullptr, FILLED};
    g.RunFor(0.5);
    auto* d = dynamic_cast<CompleteDialog*>(g.dialogs().GetDialog(DialogType::Complete));
    ASSERT_NE(d, nullptr);
    d->isWin = true;
    d->numStars = 3;
    g.dialogs().ShowDialog(d, DialogShow::REPLACE_CURRENT);
    g.RunFor(2.0);
    ASSERT_TRUE(Dump(g.scene())["ads"]["bigBannerVisible"]) << button;
    ASSERT_TRUE(g.Click(button)) << button;
    g.RunFor(2.0);  // the fade and the level that follows
    EXPECT_EQ(g.main().level, std::string(button) == "CompleteReplay" ? 1 : 2) << button;
    EXPECT_TRUE(g.open().empty()) << button;
    EXPECT_FALSE(Dump(g.scene())["ads"]["bigBannerVisible"]) << button;
  }
}

class MapAds : public testing::Test {
 protected:
  MapGame& Map(const cp::ads::SimulationSettings& ads) {
    // The settings go in before the game is built, so that they already hold for whatever it does
    // from its first moment on. The reference returned lives until the next call of Map or the end
    // of the test.
    cp::ads::SetSimulationSettings(ads);
    map_ = std::make_unique<MapGame>();
    map_->RunFor(0.5);
    return *map_;
  }
  // Declared before the game, so it captures from the game's start and, as members are destroyed
  // in reverse order, outlasts it.
  LogCapture log;
  std::unique_ptr<MapGame> map_;
};

TEST_F(MapAds, TheMapsVideoPaysExactlySixRubiesAndCountsThemForTheLeaderboard) {
  MapGame& g = Map(FILLED);
  ASSERT_TRUE(g.Click("MapVideo"));
  // Stopped short of the end on purpose: at 4.5 seconds the balance is still 10, and one second
  // later the reward has come, 10 + 6 = 16.
  g.RunFor(4.5);
  EXPECT_EQ(CurrencyController::GetBalance(), 10);  // not before the end
  g.RunFor(1.0);
  EXPECT_EQ(CurrencyController::GetBalance(), 16);
  EXPECT_EQ(CUtils::GetLeaderboardScore(), 6);
  EXPECT_EQ(g.scene().Find("MapRubiesText")->Get<cp::ui::Text>()->text, "16");
  EXPECT_EQ(Dump(g.scene())["ads"]["videosRewarded"], 1);
  EXPECT_NE(log.Text().find("HandleRewardBasedVideoRewarded event received for 6 rubies"), std::string::npos);
}

TEST_F(MapAds, TheSecondServicePaysAFinishedVideoWithAToastAndASkippedOneNotAtAll) {
  MapGame& g = Map(FILLED);
  ASSERT_TRUE(g.Click("MapShop"));
  ASSERT_TRUE(g.Click("ShopTab1"));
  ASSERT_TRUE(g.Click("ShopVideo2"));
  g.RunFor(1.0);
  EXPECT_EQ(Dump(g.scene())["ads"]["showing"], "video2");
  ASSERT_TRUE(g.Click("AdSkip"));
  g.RunFor(0.5);
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_EQ(ToastText(), "");
  EXPECT_NE(log.Text().find("Video was skipped."), std::string::npos);

  ASSERT_TRUE(g.Click("ShopVideo2"));  // ready again
  g.RunFor(5.2);
  EXPECT_EQ(CurrencyController::GetBalance(), 16);
  EXPECT_EQ(ToastText(), "You got 6 free rubies");
}

TEST_F(MapAds, WithoutFillTheVideoButtonIsNotReadyAndPaysNothing) {
  MapGame& g = Map({0.25, 0.0});
  g.RunFor(1.0);
  ASSERT_TRUE(g.Click("MapVideo"));
  // Longer than the 5.5 seconds within which the filled video pays, so a reward that came after
  // all would be seen.
  g.RunFor(6.0);
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_NE(log.Text().find("Reward based video ad is not ready yet"), std::string::npos);
  EXPECT_NE(log.Text().find("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), std::string::npos);
  const nlohmann::json ads = Dump(g.scene())["ads"];
  EXPECT_TRUE(ads["showing"].is_null());
  EXPECT_FALSE(ads["rewardedLoaded"]);
}

}  // namespace
