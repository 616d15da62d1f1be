// The per-level services beside the map: the cannon look's thresholds, the background by level
// ranges, the star record, and the footer's tall-screen rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/RectTransform.h"
#include "progress/BackgroundChanger.h"
#include "progress/CPlayerPrefs.h"
#include "progress/GetCanonData.h"
#include "progress/LevelController.h"
#include "progress/MapFooter.h"
#include "util/GameSettings.h"

namespace {

// Gives a test its own empty preference database, so no stored level, look or star count carries
// over from another test. Construct it before the first LevelController or CPlayerPrefs call that
// reads or writes progress.
struct Store {
  Store() {
    CPlayerPrefs::UseSettings(LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets")).prefs);
    CPlayerPrefs::useRijndael(true);
    std::string error;
    prefs = cp::Preferences::Open(dir / "prefs.sqlite3", error);
    // A failed open is reported with its error text but does not stop the test, since a fatal
    // ASSERT cannot be used in a constructor.
    EXPECT_TRUE(prefs) << error;
  }
  // Declared before prefs because members are destroyed in reverse order: the database closes
  // first, then the directory object goes.
  TempDir dir;
  std::unique_ptr<cp::Preferences> prefs;
};

// Each case gets a new store and engine, but GetCanonData::i is static and outlives both, so it is
// set to a stale 5 to prove that building the object resets it to 1.
TEST(GetCanonData, TheLookClimbsOneThresholdAFrameAndSettles) {
  struct Case {
    int level;
    // With thresholds 10, 30 and 60 a level must exceed a threshold to climb: 10 keeps look 1, 11
    // gets 2. The look stops at 3, so level 100, past the last threshold, gets no fourth.
    int look;
  } cases[] = {{1, 1}, {10, 1}, {11, 2}, {30, 2}, {31, 3}, {60, 3}, {100, 3}};
  for (const Case& c : cases) {
    Store store;
    LevelController::SetCurrentLevel(c.level);
    GetCanonData::i = 5;  // left by an earlier level
    cp::Engine engine;
    engine.Step();
    cp::Object& o = engine.scene().Build("GetCanonData", [](cp::Object& root) { root.Add<GetCanonData>().levelCannon = {10, 30, 60}; });
    EXPECT_EQ(GetCanonData::i, 1) << c.level;
    EXPECT_EQ(CPlayerPrefs::GetInt(GetCanonData::KEY, 0), 1);
    EXPECT_EQ(o.Get<GetCanonData>()->level, c.level);
    engine.Step();
    EXPECT_EQ(GetCanonData::i, std::min(c.look, 2)) << c.level;  // one step in the first frame
    // Level 31 needs just one more climb, from 2 to 3; the spare frames show that the look then
    // stays put.
    for (int k = 0; k < 5; ++k) engine.Step();
    EXPECT_EQ(GetCanonData::i, c.look) << c.level;
    EXPECT_EQ(CPlayerPrefs::GetInt(GetCanonData::KEY, 0), c.look);
  }
}

TEST(GetCanonData, NoThresholdsKeepLookOne) {
  Store store;
  LevelController::SetCurrentLevel(50);
  cp::Engine engine;
  engine.Step();
  engine.scene().Build("GetCanonData", [](cp::Object& root) { root.Add<GetCanonData>(); });
  for (int k = 0; k < 3; ++k) engine.Step();
  EXPECT_EQ(GetCanonData::i, 1);
}

TEST(BackgroundChanger, TheLastRangeStartingAtOrBelowTheLevel) {
  const std::vector<int> table = {1, 21, 61, 121};
  // Level 20 is still in the range that starts at 1, while 21 opens index 1. Level 0 lies before
  // every start and falls back to index 0.
  const std::pair<int, int> cases[] = {{1, 0}, {20, 0}, {21, 1}, {60, 1}, {61, 2}, {121, 3}, {200, 3}, {0, 0}};
  for (auto [level, k] : cases) EXPECT_EQ(BackgroundChanger::IndexFor(table, level), k) << level;
  EXPECT_EQ(BackgroundChanger::IndexFor({5, 9}, 2), 0);
  // An empty table also yields 0, so the index alone does not prove that a picture exists for it.
  EXPECT_EQ(BackgroundChanger::IndexFor({}, 7), 0);

  Store store;
  LevelController::SetCurrentLevel(70);
  cp::Engine engine;
  engine.Step();
  cp::Object& o = engine.scene().CreateObject("Background");
  auto& picture = o.Add<cp::SpriteRenderer>();
  auto& changer = o.Add<BackgroundChanger>();
  changer.image = &picture;
  changer.levelIndexes = table;
  for (int n = 0; n < 4; ++n) changer.sprites.push_back(cp::Sprite::Of(std::make_shared<cp::Image>(n + 1, 1)));
  engine.Step();
  // Level 70 falls between the starts 61 and 121, hence index 2.
  EXPECT_EQ(picture.sprite, changer.sprites[2]);
  // A table longer than its pictures leaves the background alone.
  LevelController::SetCurrentLevel(150);
  // Level 150 maps to index 3, but only two pictures remain.
  changer.sprites.resize(2);
  cp::Object& o2 = engine.scene().CreateObject("Background2");
  auto& picture2 = o2.Add<cp::SpriteRenderer>();
  auto& changer2 = o2.Add<BackgroundChanger>();
  changer2.image = &picture2;
  changer2.levelIndexes = table;
  changer2.sprites = changer.sprites;
  engine.Step();
  EXPECT_FALSE(picture2.sprite);
}

TEST(LevelProgress, TheStarRecordNeverDrops) {
  Store store;
  // The rows share one store and run in order: each kept value is the highest result so far, so
  // reordering them changes the expectations.
  const std::pair<int, int> results[] = {{2, 2}, {1, 2}, {0, 2}, {3, 3}, {2, 3}};
  for (auto [won, kept] : results) {
    LevelController::SetNumStar(5, won);
    EXPECT_EQ(LevelController::GetNumStar(5, -1), kept) << won;
  }
  // Level 6 was never written, so the caller's default of -1 comes back.
  EXPECT_EQ(LevelController::GetNumStar(6, -1), -1);
  // The frontier is stored as given, past the last level too.
  LevelController::SetUnlockLevel(201);
  EXPECT_EQ(LevelController::GetUnlockLevel(), 201);
}

// The ratio is height over width rounded to two decimals before it is compared with 2: 1994 over
// 1000 gives 1.99 and stays put, though 1996 would count as 2.00.
TEST(MapFooter, MovesOnScreensAtLeastTwiceAsTallAsWide) {
  EXPECT_FLOAT_EQ(MapFooter::Ratio(720, 1280), 1.78f);
  EXPECT_FLOAT_EQ(MapFooter::Ratio(1080, 2340), 2.17f);
  EXPECT_FLOAT_EQ(MapFooter::Ratio(1000, 1996), 2.0f);  // 1.996 rounds to 2.00
  for (auto [w, h, moved] : {std::tuple{720, 1280, false}, std::tuple{1080, 2340, true}, std::tuple{1000, 1994, false}}) {
    cp::Engine engine;
    engine.input().SetScreenSize(w, h);
    engine.Step();
    cp::Object& o = engine.scene().CreateObject("Footer");
    auto& rt = o.Add<cp::ui::RectTransform>(cp::Vec2(0.5f, 0.0f), cp::Vec2(0.0f, 84.0f), cp::Vec2(400.0f, 100.0f));
    auto& footer = o.Add<MapFooter>();
    footer.rectTransform = &rt;
    engine.Step();
    // The unmoved case works only while the starting position differs from tallPosition.
    EXPECT_EQ(rt.anchoredPosition == footer.tallPosition, moved) << w << "x" << h;
  }
}

}  // namespace
