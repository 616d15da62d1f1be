// A level entered after another one in the same run starts exactly as it does at a fresh start of
// the game: nothing the earlier level left in the shared values reaches it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "enemies/UltimateIceBoom.h"
#include "level/LevelState.h"
#include "level/MainController.h"
#include "progress/GetCanonData.h"
#include "support/LevelFixture.h"

namespace {

using testsupport::LevelFixture;

// Level 25 (a cannon look of its own): random colours rolling fast into a short path's hole, so
// that the fifth ball soon brings the continue offer, an ice bomb with its bar, and a counter boss
// whose lives are a ball counter.
const char* const LEVEL_A =
    R"({"speed": 3.0, "numPaths": 1, "colorball": 4, "attacks": [{"ballFrom": 14, "ballTo": 14}],
        "shooterType": "Rotate", "cannonPosition": [0, -4.6, 0], "score": 1000,
        "paths": [{"nodes": [[0.0, 6.0], [0.0, 2.0]]}],
        "quad": {"backdrop": "Dusk", "objects": [
          {"template": "UltimateIceBoom", "position": [0, 1.5], "settings": {"timeL": 0.5, "timeH": 30.0}},
          {"template": "BossManager3", "position": [2.2, 4.5], "settings": {"lives": 3, "look": "IceQueen"}}]}})";
// Level 1: random colours on a long, slow path.
const char* const LEVEL_B =
    R"({"speed": 0.4, "numPaths": 1, "colorball": 4, "attacks": [{"ballFrom": 20, "ballTo": 20}],
        "shooterType": "Rotate", "cannonPosition": [0, -4.6, 0], "score": 1000,
        "paths": [{"nodes": [[-3.0, 6.0], [3.0, 4.0], [-3.0, 2.0], [3.0, 0.0]]}],
        "quad": {"backdrop": "Meadow", "objects": []}})";
const testsupport::LevelFiles FILES = {{1, LEVEL_B}, {25, LEVEL_A}};
constexpr std::uint64_t SEED = 7;

// The dumps of level 1's first frame and of a moment when its chain rolls and the cannon is loaded.
struct Start {
  nlohmann::json first, later;
};

// Presses level 1's button on the map, with the random source seeded as the game seeds it at its
// start, and takes the level's dumps.
Start EnterLevelOne(LevelFixture& f) {
  Start out;
  EXPECT_EQ(f.scene().sceneIndex(), content::MAP_SCENE);
  f.RunFor(1.0);  // the map's music is on
  f.engine.random().Seed(SEED);
  EXPECT_TRUE(f.Click("MapLevel1"));
  EXPECT_TRUE(f.RunUntil([&] { return f.scene().sceneIndex() == content::LEVEL_SCENE; }, 5.0));
  f.Step();
  out.first = f.Dump();
  f.RunFor(3.0);
  out.later = f.Dump();
  return out;
}

// Sections that belong to the run or to the player, not to the level: scenes entered, the rubies
// the continue offer cost, the booster spent, the interstitial counters and the analytics events.
const std::set<std::string> OF_THE_RUN = {"enterCounts", "rubies", "boosters", "ads", "analyticsEvents"};

void ExpectSameLevel(const nlohmann::json& fresh, const nlohmann::json& after, const char* when) {
  for (const auto& [key, value] : fresh.items()) {
    if (OF_THE_RUN.count(key)) continue;
    EXPECT_EQ(after.value(key, nlohmann::json()).dump(), value.dump()) << when << ": " << key;
  }
  for (const auto& [key, value] : after.items())
    EXPECT_TRUE(fresh.contains(key)) << when << ": " << key << " only after another level";
}

TEST(LevelState, ALevelAfterAnotherStartsAsAtAFreshStart) {
  Start fresh;
  {
    LevelFixture f(SEED);
    f.PlayFromMap(FILES);
    fresh = EnterLevelOne(f);
  }

  LevelFixture f(SEED);
  CPlayerPrefs::useRijndael(true);
  f.Play(25, FILES);
  // The backward booster, then shots until the fifth ball in the hole brings the continue offer.
  ASSERT_TRUE(f.RunUntil([&] { return BallShooter::instance && BallShooter::instance->canShoot; }, 5.0));
  std::string refused;
  ASSERT_TRUE(f.scene().debug().RunScriptHandler("booster", 4, refused)) << refused;
  for (int shot = 0; shot < 3; ++shot) {
    f.pointer.Down({1.5f * static_cast<float>(shot - 1), 3.0f, 0.0f});
    f.Step();
    f.pointer.Up();
    f.RunFor(0.5);
  }
  ASSERT_TRUE(f.RunUntil([&] { return f.main().numBallFallHoles >= 5; }, 30.0));
  f.RunFor(2.5);  // the second-chance period runs out
  ASSERT_TRUE(f.Click("VideoBackRubies"));
  f.RunFor(0.5);  // rolling back, paid with rubies
  SphereController::Pause();  // as a pause item does: the level is left before its 5 s are over
  // What the level leaves behind.
  EXPECT_TRUE(SphereController::isPausing);
  EXPECT_EQ(MainController::overnomore, 1);
  EXPECT_EQ(GetCanonData::i, 2);
  EXPECT_TRUE(GameState::IsBackwarding());
  EXPECT_GT(TimerNo::hearth, 0.0f);
  EXPECT_EQ(Sphere::a, 3);
  EXPECT_GT(SphereController::sameSpheres + SphereController::lastSphere, 0);
  ASSERT_TRUE(f.Click("PauseButton"));
  f.RunFor(0.6);
  ASSERT_TRUE(f.Click("PauseMenu"));
  ASSERT_TRUE(f.RunUntil([&] { return f.scene().sceneIndex() == content::MAP_SCENE; }, 5.0));
  const Start after = EnterLevelOne(f);

  ExpectSameLevel(fresh.first, after.first, "first frame");
  ExpectSameLevel(fresh.later, after.later, "3 s in");
  // The pause dialog's interstitial counter is the run's: it carries over.
  EXPECT_EQ(fresh.first["ads"]["pauseAdsCount"], 0);
  EXPECT_EQ(after.first["ads"]["pauseAdsCount"], 1);
}

}  // namespace
