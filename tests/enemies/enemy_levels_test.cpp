// Level files that place enemies: every faulty setting is refused when the level loads, naming
// the file, the object and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/LevelFixture.h"
#include "content/levels/LevelFile.h"

namespace {

// The whole object list of the fixture is replaced, so the object under test sits at index 1 and
// the faults must say quad.objects[1]. The two obstacle creators are there for the middle
// shooters: without them such a row would bring a second fault about its template.
nlohmann::json WithObject(const std::string& templateName, const nlohmann::json& settings) {
  nlohmann::json level = testsupport::EnemyFixture("shots");
  // The obstacles the middle shooters take their pause from come after it.
  level["quad"]["objects"] = nlohmann::json::array(
      {{{"template", "Decoration"}, {"position", {0, 0}}},
       {{"template", templateName}, {"position", {0, 1}}, {"settings", settings}},
       {{"template", "ConChanHienRa"}, {"settings", {{"vitri", {{-2, 3}, {0, 3}, {2, 3}}}}}},
       {{"template", "HienThiConChanKivoDiNgang"}, {"position", {-3, -2}}}});
  return level;
}

TEST(EnemyLevels, FaultySettingsAreRefusedNamingFileObjectAndField) {
  struct Row {
    const char* templateName;
    const char* settings;
    const char* field;
  };
  // A row holds one fault. Where the named field is not in the settings, as with QuaySung and a
  // speed alone, the fault is that it is missing. ConBossBanOGiua has a misspelt key, which must
  // be refused and not skipped.
  for (const Row& row : {
           Row{"Ban", R"({"distance": -1})", "distance"},
           Row{"Ban1", R"({"distance": "3"})", "distance"},
           Row{"BanSkull", R"({"shotLeft": "Rocket"})", "shotLeft"},
           Row{"SpriteBan", R"({"shot": 4})", "shot"},
           Row{"BanOGIua", R"({"distance": 0})", "distance"},
           Row{"BanOTren2", R"({"maxcount": -1})", "maxcount"},
           Row{"BanOTren3", R"({"maxcount": 1.5})", "maxcount"},
           Row{"BanOTren2", R"({"mover": {"A": [0, 1]}})", "mover.B"},
           Row{"QuaySung", R"({"speed": 2})", "touchPoint"},
           Row{"QuaySung", R"({"touchPoint": [0, "1"]})", "touchPoint"},
           Row{"PathedProjectileSpawner", R"({"destination": [0, 0], "fireRate": 0})", "fireRate"},
           Row{"PathedProjectileSpawner", R"({"destination": [0, 0]})", "fireRate"},
           Row{"PathedProjectileSpawner", R"({"fireRate": 1, "destination": [0, 0], "tag": "Sphere"})", "tag"},
           Row{"ConBossBanOGiua", R"({"distanse": 2})", "distanse"},
       }) {
    SCOPED_TRACE(std::string(row.templateName) + " " + row.settings);
    const auto load = content::ParseLevel(WithObject(row.templateName, nlohmann::json::parse(row.settings)).dump(),
                                          "Level_7.json");
    ASSERT_FALSE(load.ok());
    // One fault exactly: a bad field must not draw further faults after it. The check stops the
    // test, since an empty list has no faults[0] to read.
    ASSERT_EQ(load.faults.size(), 1u) << load.Message();
    const std::string& fault = load.faults[0];
    // Searching backwards from position 0 can match at the start alone, so this is a starts-with
    // test. The colon after the field closes the path: a fault on mover would not pass for
    // mover.B.
    EXPECT_EQ(fault.rfind("Level_7.json: quad.objects[1].settings." + std::string(row.field) + ": ", 0), 0u) << fault;
    EXPECT_NE(fault.find(row.templateName), std::string::npos) << fault;
  }
}

TEST(EnemyLevels, AMiddleShooterWithoutTheObstaclesItTakesItsPauseFromIsRefused) {
  for (const auto& [shooter, obstacles] : {std::pair{"BanOGIua", "ConChanHienRa"}, std::pair{"BanOGIua1", "HienThiConChanKivoDiNgang"}}) {
    SCOPED_TRACE(shooter);
    nlohmann::json level = testsupport::EnemyFixture(shooter);
    // The fixture must hold the shooter at index 0 and its obstacles at index 1. Taking them out
    // leaves the shooter's index as it was, and the fault is laid on its template, as no single
    // setting is wrong.
    level["quad"]["objects"].erase(1);
    const auto load = content::ParseLevel(level.dump(), "Level_10.json");
    ASSERT_EQ(load.faults.size(), 1u) << load.Message();
    EXPECT_EQ(load.faults[0].rfind("Level_10.json: quad.objects[0].template: ", 0), 0u) << load.faults[0];
    EXPECT_NE(load.faults[0].find(obstacles), std::string::npos) << load.faults[0];
  }
}

TEST(EnemyLevels, EveryEnemyFixtureLoads) {
  for (const char* name : {"Ban", "Ban1", "BanSkull", "SpriteBan", "BanOGIua", "BanOGIua1", "ConBossBanOGiua", "BanOTren2",
                           "BanOTren3", "QuaySung", "PathedProjectileSpawner", "Fireer", "MoveCannon"}) {
    const auto load = content::ParseLevel(testsupport::EnemyFixture(name).dump(), name);
    EXPECT_TRUE(load.ok()) << load.Message();
  }
}

}  // namespace

namespace {

TEST(EnemyLevels, LevelsSixToTwelvePlayWithTheirEnemiesFiring) {
  for (int n = 6; n <= 12; ++n) {
    SCOPED_TRACE("Level " + std::to_string(n));
    const auto load = content::LoadLevel(CHAINPOP_SOURCE_DIR "/assets/levels", n);
    ASSERT_TRUE(load.ok()) << load.Message();
    // The level is read a second time as plain JSON, because the game scene is built from the JSON
    // and not from the load result.
    std::ifstream in(CHAINPOP_SOURCE_DIR "/assets/levels/Level_" + std::to_string(n) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    testsupport::EnemyGame game(nlohmann::json::parse(text.str()));
    bool fired = false;
    game.RunUntil([&] {
      const auto d = game.Dump();
      // The dump is const here, and reading a missing key of a const nlohmann object is undefined,
      // so contains must come first.
      fired = d.contains("projectiles") && !d["projectiles"].empty();
      return fired;
    }, 15.0);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(game.Dump()["enemies"].empty());
  }
}

}  // namespace
