// The way through the game headless, as a player takes it: home, the map, a level won, the next
// level, back to the map through the pause dialog; read from the dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppHarness.h"

namespace {

namespace fs = std::filesystem;

// A level that is won by itself a few seconds in: one ball rolls into a short path's hole.
const char* const SHORT_WIN =
    R"({"speed": 1.5, "numPaths": 1, "colorball": 3, "attacks": [{"listBalls": "1"}], "shooterType": "Rotate",
        "cannonPosition": [0, -4.6, 0], "score": 1000, "paths": [{"nodes": [[0.0, 6.0], [0.0, 2.0]]}],
        "quad": {"backdrop": "Meadow", "objects": []}})";

// Parses the dump as one JSON document per line. A file that can't be opened gives an empty
// vector, so a missing dump shows up in the size checks of the callers; a line that is not JSON
// makes parse throw, which fails the test.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(MapFlow, HomeMapLevelOneWonNextLevelAndBackToTheMap) {
  const fs::path dir = apptest::TempDir("chainpop-mapflow-");
  const fs::path levels = dir / "levels", data = dir / "data";
  // Progress saved by an earlier run would move the frontier, so the data folder goes before the
  // game starts.
  fs::remove_all(data);
  fs::create_directories(levels);
  // Each stream is a temporary that closes at the end of the statement, so the level files are
  // complete before RunMain reads them.
  for (int n = 1; n <= 3; ++n) std::ofstream(levels / ("Level_" + std::to_string(n) + ".json")) << SHORT_WIN;
  const fs::path script = dir / "flow.json", dump = dir / "flow.jsonl";
  // The clicks alternate with the dump times given below: 0.5 play, 1.2 dump, 1.5 level 1, 8.5
  // dump, 9 continue, 10 dump, 11 and 12 pause and menu, 12.9 dump, 13 scroll, end. Moving one
  // time means checking its neighbours, because a click needs its button to be on screen by then.
  std::ofstream(script) << R"([{"t": 0.5, "click": "HomePlay"},
                              {"t": 1.5, "click": "MapLevel1"},
                              {"t": 9.0, "click": "CompleteContinue"},
                              {"t": 11.0, "click": "PauseButton"},
                              {"t": 12.0, "click": "PauseMenu"},
                              {"t": 13.0, "scroll": 300}])";
  ASSERT_EQ(apptest::RunMain({"--headless", "--levels-dir", levels.string(), "--data-dir", data.string(), "--script",
                              script.string(), "--seconds", "13.5", "--dump", dump.string(), "--dump-at", "1.2,8.5,10,12.9,end"}),
            0);
  const auto lines = ReadLines(dump);
  // Fatal on purpose: the indexing below would run past the vector if a dump were missing.
  ASSERT_EQ(lines.size(), 5u);
  // On the map, fresh: level 1 is the frontier.
  EXPECT_EQ(lines[0]["scene"], 1);
  EXPECT_EQ(lines[0]["map"]["buttons"][0]["effect"], true);
  // Level 1 won: its stars are kept and the frontier moved.
  EXPECT_EQ(lines[1]["scene"], 2);
  EXPECT_EQ(lines[1]["level"]["number"], 1);
  EXPECT_EQ(lines[1]["level"]["status"], "Completed");
  EXPECT_EQ(lines[1]["dialogs"], nlohmann::json::array({"Complete"}));
  // The Complete dialog is still open here, so the unlock comes with the win itself and does not
  // wait for the Continue click.
  EXPECT_EQ(lines[1]["levelProgress"]["unlocked"], 2);
  // Continue: level 2.
  EXPECT_EQ(lines[2]["level"]["number"], 2);
  EXPECT_EQ(lines[2]["level"]["status"], "Playing");
  EXPECT_EQ(lines[2]["levelProgress"]["current"], 2);
  // Menu: the map shows level 1 with its stars, level 2 as the frontier, level 3 locked.
  const nlohmann::json& map = lines[3];
  EXPECT_EQ(map["scene"], 1);
  const auto& buttons = map["map"]["buttons"];
  // The map has its full 200 buttons although only three level files were written.
  ASSERT_EQ(buttons.size(), 200u);
  // The number of stars is read from the saved progress and not fixed here; the test only asks for
  // at least one and that button and progress agree.
  const int stars = map["levelProgress"]["stars"][0].get<int>();
  EXPECT_GE(stars, 1);
  // Whole objects are compared, so an extra or missing key fails too. The outer parentheses keep
  // the commas of the braces from splitting the macro's arguments.
  EXPECT_EQ(buttons[0], (nlohmann::json{{"level", 1}, {"active", true}, {"stars", stars}, {"effect", false}}));
  EXPECT_EQ(buttons[1], (nlohmann::json{{"level", 2}, {"active", true}, {"stars", 0}, {"effect", true}}));
  EXPECT_EQ(buttons[2], (nlohmann::json{{"level", 3}, {"active", false}, {"stars", 0}, {"effect", false}}));
  // Level 2 was started but not won: progress holds null for it, while its button shows 0 stars.
  EXPECT_TRUE(map["levelProgress"]["stars"][1].is_null());
  // The scripted scroll moves the view up the map.
  EXPECT_NEAR(lines[4]["map"]["scrollY"].get<double>(), map["map"]["scrollY"].get<double>() + 300.0, 0.01);
}

TEST(MapFlow, TheBackKeyClosesTheMapsDialogFirstAndThenGoesHome) {
  const fs::path dir = apptest::TempDir("chainpop-mapback-");
  const fs::path data = dir / "data", script = dir / "back.json", dump = dir / "back.jsonl";
  fs::remove_all(data);
  // The dumps at 1.0, 2.0 and the end each follow one of these events.
  std::ofstream(script) << R"([{"t": 0.5, "click": "MapShop"},
                              {"t": 1.5, "key": "Escape"},
                              {"t": 2.5, "key": "Escape"}])";
  ASSERT_EQ(apptest::RunMain({"--headless", "--scene", "map", "--data-dir", data.string(), "--script", script.string(),
                              "--seconds", "4", "--dump", dump.string(), "--dump-at", "1.0,2.0,end"}),
            0);
  const auto lines = ReadLines(dump);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["dialogs"], nlohmann::json::array({"Shop"}));
  // Still scene 1 with no dialog left: the first Escape was used up by the shop and did not also
  // leave the map. The second one finds no dialog and leads to scene 0.
  EXPECT_EQ(lines[1]["scene"], 1);
  EXPECT_TRUE(lines[1]["dialogs"].empty());
  EXPECT_EQ(lines[2]["scene"], 0);
}

TEST(MapFlow, ALevelWithAFaultyEnemySettingIsRefusedWithAToastAndTheMapComesBack) {
  const fs::path dir = apptest::TempDir("chainpop-badenemy-");
  const fs::path levels = dir / "levels", data = dir / "data";
  fs::remove_all(data);
  fs::create_directories(levels);
  nlohmann::json level = nlohmann::json::parse(SHORT_WIN);
  // The braces build an array with one object; position becomes a two-number array and settings an
  // object. The negative distance is the one faulty value in a level that otherwise can be played.
  level["quad"]["objects"] = {{{"template", "Ban1"}, {"position", {0, 2}}, {"settings", {{"distance", -2}}}}};
  std::ofstream(levels / "Level_1.json") << level.dump();
  const fs::path script = dir / "flow.json", dump = dir / "flow.jsonl";
  std::ofstream(script) << R"([{"t": 0.5, "click": "HomePlay"}, {"t": 1.5, "click": "MapLevel1"}])";
  ASSERT_EQ(apptest::RunMain({"--headless", "--levels-dir", levels.string(), "--data-dir", data.string(), "--script",
                              script.string(), "--seconds", "8", "--dump", dump.string(), "--dump-at", "3,end"}),
            0);
  const auto lines = ReadLines(dump);
  ASSERT_EQ(lines.size(), 2u);
  // At 3 s the level scene is still up with its error. Nothing is scripted after 1.5 s, so the
  // return to the map seen at 8 s happens by itself.
  EXPECT_EQ(lines[0]["scene"], 2);
  const std::string error = lines[0]["levelError"].get<std::string>();
  // The message leads from the file through the JSON path to the very setting.
  EXPECT_NE(error.find("Level_1.json: quad.objects[0].settings.distance: "), std::string::npos) << error;
  ASSERT_EQ(lines[0]["toasts"].size(), 1u);
  // The toast is searched as dumped text, so the test does not depend on how its entry is laid
  // out.
  const std::string toast = lines[0]["toasts"][0].dump();
  EXPECT_NE(toast.find("Level_1.json"), std::string::npos) << toast;
  EXPECT_NE(toast.find("distance"), std::string::npos) << toast;
  EXPECT_EQ(lines[1]["scene"], 1);
  EXPECT_EQ(lines[1]["map"]["unlockLevel"], 1);
}

}  // namespace
