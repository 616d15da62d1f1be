// The level rules behind `chainpop levels validate`: each broken level is reported with its
// file and the field to change; a level that keeps the rules, and every shipped level, passes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/AppHarness.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelRules.h"

namespace {

std::vector<std::string> Faults(const std::string& text) {
  content::LevelLoad load = content::ParseLevel(text, "Level_9.json");
  EXPECT_TRUE(load.ok()) << load.Message();
  if (!load.ok()) return {"unreadable"};
  return content::CheckLevelRules(*load.level);
}

// A path down the left side, round the bottom and up the right side, cannon in the middle.
const std::string GOOD_PATH = R"({"nodes": [[-3.0, 4.0], [-3.0, 0.0], [-2.0, -3.5], [2.0, -3.5], [3.0, 0.0], [3.0, 4.0]]})";

std::string Level(const std::string& paths, const std::string& extra = "") {
  return R"({"numPaths": 1, "cannonPosition": [0, 0.5], "attacks": [{"ballFrom": 10, "ballTo": 20}], "paths": [)" +
         paths + "]" + extra + "}";
}

// The same with the cannon elsewhere: `at` is "[x, y]" with, for a sliding one, its type before.
std::string Moved(std::string level, const std::string& at) {
  return level.replace(level.find(R"("cannonPosition": [0, 0.5])"), 26, R"("cannonPosition": )" + at);
}

// The same with a cannon that slides along the bottom row, as low as it can stand.
std::string Sliding(const std::string& paths, const std::string& extra = "", const std::string& y = "-4.67") {
  return Moved(Level(paths, extra), "[0, " + y + "], \"shooterType\": \"Up\"");
}

TEST(LevelRules, AGoodLevelPasses) {
  EXPECT_TRUE(Faults(Level(GOOD_PATH)).empty());
  // The countdown covers the board only where a level places it.
  EXPECT_TRUE(Faults(Level(R"({"nodes": [[1.5, 4.6], [-3.0, 1.0], [-2.0, -3.5], [2.0, -3.5]]})")).empty());
  // A sliding cannon low on the board, an enemy on the open board and the cannon's buttons, which
  // have no body of their own, beside it.
  EXPECT_TRUE(Faults(Sliding(R"({"nodes": [[-3.0, 4.0], [-3.0, 0.0], [-2.0, -3.0], [2.0, -3.0], [3.0, 0.0], [3.0, 4.0]]})", R"(, "quad": {"objects": [{"template": "Ban", "position": [0, 3]},
      {"template": "MoveCannonLeft", "position": [-2.0, -4.9]}]})")).empty());
  // A turning cannon as low as it can stand, under a path that keeps the barrel's reach.
  EXPECT_TRUE(Faults(Moved(Level(R"({"nodes": [[-3.0, 4.0], [-3.0, 0.0], [-2.0, -3.0], [2.0, -3.0], [3.0, 0.0], [3.0, 4.0]]})"), "[0, -4.67]")).empty());
}

TEST(LevelRules, EachBrokenRuleIsReportedWithItsField) {
  struct Case {
    const char* what;
    std::string level;
    const char* field;
    const char* says;
  };
  const Case cases[] = {
      {"under the top bar", Level(R"({"nodes": [[-3.0, 6.0], [-3.0, 0.0], [-2.0, -3.5], [2.0, -3.5]]})"),
       "paths[0].nodes[0]", "top bar"},
      {"under the footer", Level(R"({"nodes": [[-3.0, 4.0], [-3.0, 0.0], [-2.0, -5.5], [2.0, -3.5]]})"),
       "paths[0].nodes[2]", "footer"},
      {"off the side", Level(R"({"nodes": [[-3.5, 4.0], [-3.5, 0.0], [2.0, -3.5]]})"), "paths[0].nodes[", "side"},
      {"through the cannon", Level(R"({"nodes": [[-3.0, 4.0], [0.0, 0.5], [3.0, -3.0]]})"), "paths[0].nodes[1]",
       "cannon"},
      {"a crossing", Level(R"({"nodes": [[-3.0, 4.0], [3.0, -3.0], [3.0, 3.0], [-3.0, -3.0]]})"), "paths[0]",
       "from itself"},
      {"two paths too close",
       R"({"numPaths": 2, "cannonPosition": [0, 0.5], "paths": [{"nodes": [[-3.0, 4.0], [-3.0, -3.0]]},
           {"nodes": [[-2.7, 4.0], [-2.7, -3.0]]}]})",
       "paths[0]", "from path 1"},
      {"a wave longer than the path", Level(R"({"nodes": [[-3.0, 4.0], [-3.0, 0.0]]})"), "attacks[0]", "holds"},
      {"an unknown backdrop", Level(GOOD_PATH, R"(, "quad": {"backdrop": "Moon"})"), "quad.backdrop", "Moon"},
      {"an unknown decoration",
       Level(GOOD_PATH, R"(, "quad": {"objects": [{"template": "Decoration", "position": [0, 3], "settings": {"look": "Teapot"}}]})"),
       "quad.objects[0].settings.look", "Teapot"},
      {"under the rubies counter", Level(R"({"nodes": [[-2.6, 4.7], [-3.0, 0.0], [-2.0, -3.5], [2.0, -3.5]]})"),
       "paths[0].nodes[0]", "rubies counter"},
      {"under a placed countdown",
       Level(R"({"nodes": [[1.5, 4.6], [-3.0, 1.0], [-2.0, -3.5], [2.0, -3.5]]})",
             R"(, "quad": {"objects": [{"template": "TimerCountdown", "position": [0, 0], "settings": {"timed": 60}}]})"),
       "paths[0].nodes[0]", "countdown"},
      {"under the turning barrel", Level(R"({"nodes": [[-3.0, 4.0], [-3.0, 1.5], [3.0, 1.5], [3.0, -3.0]]})"),
       "paths[0].nodes[", "barrel"},
      {"in the sliding cannon's row", Sliding(R"({"nodes": [[-3.0, 4.0], [-3.0, 0.0], [-2.0, -4.2], [2.0, -4.2]]})"),
       "paths[0].nodes[", "sliding cannon"},
      {"an enemy under the pause button", Level(GOOD_PATH, R"(, "quad": {"objects": [{"template": "Ban", "position": [2.9, 5.0]}]})"),
       "quad.objects[0].position", "top bar"},
      {"an obstacle on the footer",
       Level(GOOD_PATH, R"(, "quad": {"objects": [{"template": "TatHienVatChan", "position": [2.0, -4.8], "settings": {"a": 2, "b": 2}}]})"),
       "quad.objects[0].position", "footer"},
      {"a glide under the rubies counter",
       Level(GOOD_PATH, R"(, "quad": {"objects": [{"template": "BanOTren2", "position": [0, 4.2],
           "settings": {"mover": {"A": [-2.0, 4.2], "B": [2.0, 4.2]}}}]})"),
       "quad.objects[0].settings.mover.A", "rubies counter"},
      {"a cannon under the footer", Moved(Level(GOOD_PATH), "[0, -5.5]"), "cannonPosition", "footer"},
      // The turret and the next ball reach 0.41 below the centre, the footer's top is at -5.08.
      {"a sliding cannon half under the footer", Sliding(GOOD_PATH, "", "-5.0"), "cannonPosition", "sinks into the booster footer"},
      {"a turning cannon clipped by the footer", Moved(Level(GOOD_PATH), "[0, -4.8]"), "cannonPosition", "sinks into the booster footer"},
      {"a cannon a hair too low", Sliding(GOOD_PATH, "", "-4.68"), "cannonPosition", "-4.67 or above"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> faults = Faults(c.level);
    ASSERT_FALSE(faults.empty()) << c.what;
    bool found = false;
    for (const std::string& f : faults)
      found = found || (f.rfind("Level_9.json: ", 0) == 0 && f.find(c.field) != std::string::npos &&
                        f.find(c.says) != std::string::npos);
    EXPECT_TRUE(found) << c.what << ": " << faults.front();
  }
}

TEST(LevelsValidate, TheStarterLevelsPassAndAFaultyFolderFails) {
  // The starter levels 1-5 keep the rules or wait for their designer (CI checks every shipped
  // level with levels validate).
  const auto starters = apptest::TempDir("chainpop-starters-");
  // Level 5 waits for its designer with a fault listed as pending.
  std::filesystem::copy_file(std::string(CHAINPOP_ASSETS_DIR) + "/levels/pending-faults.txt", starters / "pending-faults.txt",
                             std::filesystem::copy_options::overwrite_existing);
  for (int n = 1; n <= 5; ++n)
    std::filesystem::copy_file(std::string(CHAINPOP_ASSETS_DIR) + "/levels/Level_" + std::to_string(n) + ".json",
                               starters / ("Level_" + std::to_string(n) + ".json"),
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(apptest::RunMain({"levels", "validate", starters.string()}), 0);
  std::filesystem::remove_all(starters);
  const auto dir = apptest::TempDir("chainpop-validate-");
  std::ofstream(dir / "Level_1.json") << Level(R"({"nodes": [[-3.0, 6.0], [-3.0, 0.0], [2.0, -3.5]]})");
  EXPECT_EQ(apptest::RunMain({"levels", "validate", dir.string()}), 1);
  // A fault listed as pending waits for its designer; one not listed still fails.
  std::ofstream(dir / "Level_1.json") << Level(R"({"nodes": [[-3.0, 4.0], [-3.0, 0.0], [-2.0, -5.5], [2.0, -3.5]]})");
  std::ofstream(dir / "pending-faults.txt") << "# known\nLevel_1.json: runs under the booster footer\n";
  EXPECT_EQ(apptest::RunMain({"levels", "validate", dir.string()}), 0);
  std::ofstream(dir / "pending-faults.txt") << "Level_2.json: runs under the booster footer\n";
  EXPECT_EQ(apptest::RunMain({"levels", "validate", dir.string()}), 1);
  std::filesystem::remove(dir / "pending-faults.txt");
  std::ofstream(dir / "Level_1.json") << "{\"speed\": -1}";
  EXPECT_EQ(apptest::RunMain({"levels", "validate", dir.string()}), 1);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(apptest::RunMain({"levels", "validate", "/nonexistent-folder"}), 2);
}

}  // namespace
