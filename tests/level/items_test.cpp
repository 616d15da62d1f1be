// Items and boosters on the real engine: when an explosion places an item and which, items taken
// by a fired ball, the bomb rain and its targets, and the footer's booster buttons and counts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>

#include "content/ItemTemplates.h"
#include "content/LevelInterface.h"
#include "economy/ShopDialog.h"
#include "level/BoosterNumber.h"
#include "level/FooterBooster.h"
#include "level/ItemKinds.h"
#include "platform/debug/DebugHooks.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"
#include "platform/ui/Graphic.h"
#include "progress/CPlayerPrefs.h"
#include "shell/Dialog.h"
#include "support/LevelFixture.h"
#include "util/GameSettings.h"

namespace {

using testsupport::ShooterLevel;
using T = Sphere::Type;

// A level with the item templates and a fresh player's store.
class Items : public testing::Test {
 protected:
  void SetUp() override {
    const GameSettings settings = LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets"));
    CPlayerPrefs::UseSettings(settings.prefs);
    std::string error;
    store = cp::Preferences::Open(dir / "prefs.sqlite3", error);
    ASSERT_TRUE(store) << error;
    content::RegisterItemTemplates(level.scene());
  }

  // Every explosion may place an item (no chance, no gap), as many as `maxItems`.
  static Attacks Generous(int maxItems = 100) {
    Attacks a;
    a.speed = 0.5f;
    a.colorball = 6;
    a.attacks = {testsupport::Listed("1 2 3 4 1 2 3 4")};
    a.itemConfig.randomCoef = 100.0f;
    a.itemConfig.gapTime = 0.0f;
    a.itemConfig.maxItems = maxItems;
    return a;
  }
  // Builds and waits until every path has its balls on the board.
  void BuildAndWait(Attacks a, std::vector<std::vector<cp::Vec3>> paths) {
    const std::size_t count = paths.size();
    a.numPaths = static_cast<int>(count);
    level.Build(std::move(a), std::move(paths));
    ASSERT_TRUE(level.RunUntil([&] {
      if (!level.main || level.main->sphereControllers.size() != count) return false;
      for (SphereController* c : level.main->sphereControllers)
        if (c->spheres.size() < 8) return false;
      return true;
    }, 30.0));
  }
  // The first `n` balls of a chain as an exploding run, its middle ball moved to `at`.
  std::vector<Sphere*> Run(int n, const cp::Vec3& at = {0.0f, 1.0f, 0.0f}, int path = 0) {
    auto& balls = level.controller(path).spheres;
    std::vector<Sphere*> run(balls.begin(), balls.begin() + n);
    run[static_cast<std::size_t>(n / 2)]->object().SetPosition(at);
    return run;
  }
  std::vector<Item*> Placed() { return level.scene().FindAll<Item>(); }
  int BoosterSounds() { return Sound::instance->playCount(Sound::Others::booster); }
  nlohmann::json Dump() {
    nlohmann::json d = nlohmann::json::object();
    level.scene().debug().WriteDump(d);
    return d;
  }

  TempDir dir;
  std::unique_ptr<cp::Preferences> store;
  ShooterLevel level;
};

TEST_F(Items, AnExplosionOfThreeNeverPlacesAnItemAndOneOfFourCan) {
  Attacks a = Generous();
  a.itemConfig = ItemConfig{};  // the defaults: 4 balls, 30 %, 11 s apart
  a.itemConfig.gapTime = 0.0f;
  BuildAndWait(a, {ShooterLevel::PATH});
  for (int i = 0; i < 200; ++i) level.main->SpawnRandomItem(Run(3));
  EXPECT_EQ(level.main->numItems, 0);
  EXPECT_TRUE(Placed().empty());
  for (int i = 0; i < 200 && level.main->numItems == 0; ++i) level.main->SpawnRandomItem(Run(4));
  EXPECT_EQ(level.main->numItems, 1);
  ASSERT_EQ(Placed().size(), 1u);
  // Where the run's middle ball was, a little in front of it.
  EXPECT_NEAR(Placed()[0]->object().position().y, 1.0f, 1e-4f);
  EXPECT_NEAR(Placed()[0]->object().position().z, -0.3f, 1e-4f);
}

TEST_F(Items, TheDefaultGapKeepsItemsElevenSecondsApart) {
  Attacks a = Generous();
  a.itemConfig.gapTime = 11.0f;
  BuildAndWait(a, {ShooterLevel::PATH});
  level.main->lastItemTime = level.scene().time();
  level.main->SpawnRandomItem(Run(5));
  EXPECT_EQ(level.main->numItems, 0);
  level.RunFor(11.05);
  level.main->SpawnRandomItem(Run(5));
  EXPECT_EQ(level.main->numItems, 1);
}

// The chain near its hole gets items[3], without the placement sound; further away a weighted
// pick with the sound. One path: nearer than 10; two paths: nearer than 5.
TEST_F(Items, AChainNearItsHoleGetsTheHelperItem) {
  struct Case {
    int paths;
    float end;      // x of the holes; the chains are held once their heads pass x = 0.5
    bool nearHole;  // expected: the front ball is nearer than the threshold
  };
  for (const Case c : {Case{1, 8.0f, true}, Case{1, 12.0f, false}, Case{2, 4.5f, true}, Case{2, 8.0f, false}}) {
    SCOPED_TRACE(testing::Message() << c.paths << " path(s) ending at " << c.end);
    std::vector<std::vector<cp::Vec3>> paths;
    for (int p = 0; p < c.paths; ++p) {
      const float y = 2.0f - 3.0f * static_cast<float>(p);
      paths.push_back({{-14.0f, y, 0.0f}, {c.end, y, 0.0f}});
    }
    ShooterLevel fresh;
    content::RegisterItemTemplates(fresh.scene());
    Attacks a = Generous();
    a.attacks = {testsupport::Listed("1 2 3 4 5 1")};
    a.numPaths = c.paths;
    fresh.Build(a, paths);
    // The second path starts later: each chain is held as soon as its head is in place.
    std::vector<bool> held(paths.size(), false);
    ASSERT_TRUE(fresh.RunUntil([&] {
      if (!fresh.main || fresh.main->sphereControllers.size() != paths.size()) return false;
      bool all = true;
      for (std::size_t i = 0; i < paths.size(); ++i) {
        SphereController& chain = fresh.controller(static_cast<int>(i));
        if (!held[i] && chain.completeSpawning && chain.spheres.size() >= 6 && chain.spheres.front()->position().x >= 0.5f) {
          chain.Stop(*chain.spheres.back());
          held[i] = true;
        }
        all = all && held[i];
      }
      return all;
    }, 30.0));
    const float d = SphereController::instance->KhoangCachLo();
    const float threshold = c.paths == 1 ? 10.0f : 5.0f;
    ASSERT_EQ(d < threshold, c.nearHole) << "front ball " << d << " from the hole";
    const int sounds = Sound::instance->playCount(Sound::Others::booster);
    std::vector<Sphere*> run(fresh.controller().spheres.begin(), fresh.controller().spheres.begin() + 4);
    run[2]->object().SetPosition({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 10; ++i) fresh.main->SpawnRandomItem(run);
    const auto items = fresh.scene().FindAll<Item>();
    ASSERT_EQ(items.size(), 10u);
    int helpers = 0;
    for (const Item* item : items) helpers += std::string(item->kind()) == "ItemBackward";
    if (c.nearHole) {
      EXPECT_EQ(helpers, 10);
      EXPECT_EQ(Sound::instance->playCount(Sound::Others::booster), sounds);
    } else {
      EXPECT_LT(helpers, 10);
      EXPECT_EQ(Sound::instance->playCount(Sound::Others::booster), sounds + 10);
    }
  }
}

TEST_F(Items, TheSixthAttemptWithFiveAtMostDoesNothingEvenAfterOffScreenOnes) {
  BuildAndWait(Generous(5), {ShooterLevel::PATH});
  // Off the view: counted, nothing created.
  for (int i = 0; i < 5; ++i) level.main->SpawnRandomItem(Run(4, {0.0f, 9.0f, 0.0f}));
  EXPECT_EQ(level.main->numItems, 5);
  EXPECT_TRUE(Placed().empty());
  level.main->SpawnRandomItem(Run(4));
  EXPECT_EQ(level.main->numItems, 5);
  EXPECT_TRUE(Placed().empty());
}

TEST_F(Items, AnItemGoesAfterTenSeconds) {
  BuildAndWait(Generous(), {ShooterLevel::PATH});
  level.main->SpawnRandomItem(Run(4));
  ASSERT_EQ(Placed().size(), 1u);
  level.RunFor(9.9);
  EXPECT_EQ(Placed().size(), 1u);
  level.RunFor(0.2);
  EXPECT_TRUE(Placed().empty());
}

// Fires a ball into an item of each kind and checks what it did.
TEST_F(Items, AFiredBallTakesTheItemAndItsEffectRuns) {
  struct Case {
    const char* item;
    std::function<bool(ShooterLevel&)> done;
  };
  const Case cases[] = {
      {"ItemBomb", [](ShooterLevel& l) { return l.shooter().HeldType(0) == T::Bomb && l.shooter().HeldType(1) != T::Bomb; }},
      {"ItemMultiColor", [](ShooterLevel& l) { return l.shooter().HeldType(0) == T::MultiColor && l.shooter().HeldType(1) == T::MultiColor; }},
      {"ItemColor", [](ShooterLevel& l) { return l.shooter().HeldType(0) == T::Color; }},
      {"ItemLaser", [](ShooterLevel& l) { return l.shooter().HeldType(0) == T::Laser && l.shooter().HeldType(1) == T::Laser; }},
      {"ItemArrow", [](ShooterLevel& l) { return l.shooter().HeldType(0) == T::Arrow && l.shooter().HeldType(1) != T::Arrow; }},
      {"ItemPause", [](ShooterLevel&) { return SphereController::isPausing; }},
      {"ItemBackward", [](ShooterLevel&) { return GameState::IsBackwarding(); }},
      {"ItemRainBomb", [](ShooterLevel&) { return MonoUtils::instance->numDroppingBomb == 1; }},
      {"ItemCoin", [](ShooterLevel& l) { return l.scene().Find("Coin") != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ShooterLevel fresh;
    content::RegisterItemTemplates(fresh.scene());
    fresh.BuildWave("1 2 3 4 1 2", true);
    const cp::Vec3 at(-2.0f, 3.0f, 0.0f);
    cp::Ref<cp::Object> item(fresh.scene().Instantiate(c.item, at));
    ASSERT_NE(fresh.FireUpAt(T::Sphere5, at), nullptr);
    ASSERT_TRUE(fresh.RunUntil([&] { return c.done(fresh); }, 1.5));
    fresh.RunFor(0.15);
    EXPECT_FALSE(item);
    EXPECT_EQ(fresh.shooter().flyingBall.get(), nullptr);
    EXPECT_FALSE(GameState::IsJoining());
    EXPECT_EQ(std::count(GameState::states.begin(), GameState::states.end(), GameState::State::Flying), 0);
  }
}

// Both sides of a contact are told, the older volume first: the item may hear of the ball before
// or after the ball has burst on it.
TEST_F(Items, TheItemWorksWhicheverSideOfTheContactHearsFirst) {
  for (const bool itemFirst : {true, false}) {
    SCOPED_TRACE(itemFirst ? "item older than the ball" : "ball older than the item");
    ShooterLevel fresh;
    content::RegisterItemTemplates(fresh.scene());
    fresh.BuildWave("1 2 3 4 1 2", true);
    ASSERT_TRUE(fresh.WaitReady());
    const cp::Vec3 at(-2.0f, 3.0f, 0.0f);
    cp::Ref<cp::Object> item;
    if (itemFirst) item = cp::Ref<cp::Object>(fresh.scene().Instantiate("ItemLaser", at));
    fresh.shooter().Hold(T::Sphere5, T::Sphere2);
    if (!itemFirst) item = cp::Ref<cp::Object>(fresh.scene().Instantiate("ItemLaser", at));
    ASSERT_NE(fresh.FireUpAt(std::nullopt, at), nullptr);
    ASSERT_TRUE(fresh.RunUntil([&] { return fresh.shooter().HeldType(1) == T::Laser; }, 1.5));
    fresh.RunFor(0.15);
    EXPECT_FALSE(item);
    EXPECT_EQ(std::count(GameState::states.begin(), GameState::states.end(), GameState::State::Flying), 0);
  }
}

TEST_F(Items, TwoRainItemsRunTwoRainsAndTheRainBoosterWaits) {
  // Enough balls that twelve bombs leave some (a cleared board would end the level).
  std::string wave = "1";
  for (int i = 0; i < 29; ++i) wave += " " + std::to_string(1 + i % 4);
  level.BuildWave(wave, true);
  content::BuildFooter(level.scene());
  level.Step();
  for (const float x : {-2.0f, 2.0f}) {
    cp::Object& item = level.scene().Instantiate("ItemRainBomb", cp::Vec3(x, 3.0f, 0.0f));
    item.Get<Item>()->DoTask();
  }
  EXPECT_EQ(MonoUtils::instance->numDroppingBomb, 2);
  std::string error;
  ASSERT_TRUE(level.scene().debug().RunScriptHandler("booster", 0, error)) << error;
  EXPECT_EQ(Quillon::Utils::GetBoosterNumber(0), 2);  // refused: nothing spent
  EXPECT_EQ(MonoUtils::instance->numDroppingBomb, 2);
  // A rain ends after its sixth bomb (or when the balls are gone), 0.6 s later.
  ASSERT_TRUE(level.RunUntil([] { return MonoUtils::instance->numDroppingBomb == 0; }, 12.0));
  ASSERT_TRUE(level.scene().debug().RunScriptHandler("booster", 0, error)) << error;
  EXPECT_EQ(Quillon::Utils::GetBoosterNumber(0), 1);
  EXPECT_EQ(MonoUtils::instance->numDroppingBomb, 1);
}

TEST_F(Items, FallingBombsTakeChainBalls) {
  level.BuildWave("1 2 3 4 1 2 3 4 1 2", true);
  const std::size_t before = level.controller().spheres.size();
  MonoUtils::instance->StartRoutine(MonoUtils::instance->RainBomb());
  level.RunFor(1.2);
  EXPECT_LT(level.controller().spheres.size(), before);
  EXPECT_GT(Sound::instance->playCount(Sound::Others::FireBall), 0);
}

TEST(RainTargets, TwoBallsAlwaysGiveTheFirstAndSixOrMoreFavourTheFifthAndSixth) {
  cp::Random random(7);
  const std::vector<cp::Vec3> two = {{1, 0, 0}, {2, 0, 0}};
  for (int i = 0; i < 200; ++i) ASSERT_EQ(MonoUtils::ChooseTarget(two, random), two[0]);
  EXPECT_FALSE(MonoUtils::ChooseTarget({}, random));
  for (const int n : {6, 9, 20}) {
    std::vector<cp::Vec3> many;
    for (int i = 0; i < n; ++i) many.push_back({static_cast<float>(i), 0, 0});
    int favoured = 0, last = 0;
    constexpr int DRAWS = 2000;
    for (int i = 0; i < DRAWS; ++i) {
      const cp::Vec3 q = *MonoUtils::ChooseTarget(many, random);
      favoured += q.x == 4.0f || q.x == 5.0f;
      last += q.x == static_cast<float>(n - 1);
    }
    EXPECT_GE(favoured, DRAWS * 6 / 10) << n;
    if (n > 6) {
      EXPECT_EQ(last, 0) << n;  // the last entry is never a target
    }
  }
}

TEST_F(Items, RainPositionsInterleaveTheFirstTwoChains) {
  Attacks a = Generous();
  BuildAndWait(a, {{{-14.0f, 2.0f, 0.0f}, {26.0f, 2.0f, 0.0f}}, {{-14.0f, -1.0f, 0.0f}, {26.0f, -1.0f, 0.0f}}});
  auto& first = level.controller(0).spheres;
  auto& second = level.controller(1).spheres;
  // Fewer balls on the first chain: the second's extra balls still come, one by one.
  while (first.size() > 3) first.back()->MyDestroy();
  level.Step();
  const auto positions = MonoUtils::instance->GetPositions();
  ASSERT_EQ(positions.size(), 3 + second.size());
  EXPECT_EQ(positions[0], first[0]->object().position());
  EXPECT_EQ(positions[1], second[0]->object().position());
  EXPECT_EQ(positions[2], first[1]->object().position());
  EXPECT_EQ(positions[6], second[3]->object().position());
  EXPECT_EQ(MonoUtils::instance->GetTotalBalls(), static_cast<int>(3 + second.size()));
}

TEST_F(Items, AFreshInstallShowsTwoOfEveryBooster) {
  level.BuildWave("1 2 3 4", true);
  content::BuildFooter(level.scene());
  level.Step();
  const auto numbers = level.scene().FindAll<BoosterNumber>();
  ASSERT_EQ(numbers.size(), 5u);
  for (const BoosterNumber* n : numbers) EXPECT_EQ(n->text->text, "2") << n->boosterID;
  EXPECT_EQ(Dump()["boosters"], nlohmann::json::parse("[2,2,2,2,2]"));
}

TEST_F(Items, BoostersSpendOnlyWhenTheyAct) {
  level.BuildWave("1 2 3 4 1 2", true);
  content::BuildFooter(level.scene());
  ASSERT_TRUE(level.WaitReady());
  std::string error;
  auto press = [&](int id) {
    EXPECT_TRUE(level.scene().debug().RunScriptHandler("booster", id, error)) << error;
    level.RunFor(0.3);
  };
  auto shown = [&](int id) {
    for (const BoosterNumber* n : level.scene().FindAll<BoosterNumber>())
      if (n->boosterID == id) return n->text->text;
    return std::string("(none)");
  };

  // The bomb booster with a bomb already in the cannon: refused.
  level.shooter().Hold(T::Bomb, T::Sphere2);
  press(1);
  EXPECT_EQ(Quillon::Utils::GetBoosterNumber(1), 2);
  // With a plain ball: spent, and the current ball becomes a bomb.
  level.shooter().Hold(T::Sphere1, T::Sphere2);
  press(1);
  EXPECT_EQ(Quillon::Utils::GetBoosterNumber(1), 1);
  EXPECT_EQ(shown(1), "1");
  EXPECT_EQ(level.shooter().HeldType(0), T::Bomb);
  // Multicolour converts both places, the colour changer the current one.
  press(2);
  EXPECT_EQ(level.shooter().HeldType(1), T::MultiColor);
  level.shooter().Hold(T::Sphere1, T::Sphere2);
  press(3);
  EXPECT_EQ(level.shooter().HeldType(0), T::Color);
  EXPECT_EQ(Quillon::Utils::GetBoosterNumber(3), 1);
  // Roll-back: refused while the state is not normal.
  GameState::BeginFlying();
  press(4);
  EXPECT_EQ(Quillon::Utils::GetBoosterNumber(4), 2);
  GameState::EndFlying();
  press(4);
  EXPECT_EQ(Quillon::Utils::GetBoosterNumber(4), 1);
  EXPECT_EQ(Dump()["boosters"], nlohmann::json::parse("[2,1,1,1,1]"));
}

TEST_F(Items, TheRainBoosterOnAnEmptyBoardSpendsNothing) {
  level.Build(Generous());
  content::BuildFooter(level.scene());
  std::string error;
  auto press = [&] {
    EXPECT_TRUE(level.scene().debug().RunScriptHandler("booster", 0, error)) << error;
    level.RunFor(0.3);
  };
  level.RunFor(1.0);  // the first wave is not in yet
  ASSERT_EQ(MonoUtils::instance->GetTotalBalls(), 0);
  press();
  EXPECT_EQ(Quillon::Utils::GetBoosterNumber(0), 2);
  ASSERT_TRUE(level.RunUntil([&] { return MonoUtils::instance->GetTotalBalls() >= 4; }, 10.0));
  press();
  EXPECT_EQ(Quillon::Utils::GetBoosterNumber(0), 1);
  EXPECT_EQ(MonoUtils::instance->numDroppingBomb, 1);
}

TEST_F(Items, NoCountLeftOpensTheShopSlotInstead) {
  level.BuildWave("1 2 3 4", true);
  content::RegisterLevelInterfaceTemplates(level.scene());
  content::BuildLevelInterface(level.scene(), *level.main);
  content::BuildFooter(level.scene());
  ASSERT_TRUE(level.WaitReady());
  Quillon::Utils::SetBoosterNumber(1, 0);
  std::string error;
  ASSERT_TRUE(level.scene().debug().RunScriptHandler("booster", 1, error)) << error;
  level.Step();
  EXPECT_EQ(Quillon::Utils::GetBoosterNumber(1), 0);
  EXPECT_NE(level.shooter().HeldType(0), T::Bomb);
  ASSERT_NE(DialogController::instance, nullptr);
  ASSERT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Shop));
  EXPECT_EQ(dynamic_cast<ShopDialog*>(DialogController::instance->current)->currentTab(), ShopDialog::BOOSTERS_TAB);
}

TEST(BoosterCounts, ChangesAreToldToTheirDisplaysOnly) {
  int told = -1, calls = 0;
  const auto handle = Quillon::Utils::onBoosterNumberChanged.Add([&](int id) {
    told = id;
    ++calls;
  });
  Quillon::Utils::onBoosterNumberChanged.Raise(3);
  EXPECT_EQ(told, 3);
  Quillon::Utils::onBoosterNumberChanged.Remove(handle);
  Quillon::Utils::onBoosterNumberChanged.Raise(4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Quillon::Utils::BoosterKey(3), "booster_3_number");
}

}  // namespace
