// Score targets from the bot's wins: where the best quarter of the wins begins, and written into
// the level file without touching anything else of its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/AppHarness.h"
#include "chainpop/lib/LevelTargets.h"

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LevelTargets, TheBestQuarterOfTheWinsFillsTheBar) {
  struct Case {
    std::vector<double> wins;
    int target;
  } cases[] = {
      {{1000, 2000, 3000, 4000, 5000}, 4000},  // the 75th percentile
      {{4000, 1000, 5000, 3000, 2000}, 4000},  // in any order
      {{1000, 2000}, 1750},                    // between neighbours
      {{8012}, 8000},                          // rounded down to 50
      {{8040}, 8000},                          // down: the win it came from still fills the bar
      {{120, 200}, 500},                       // never below 500
  };
  for (const Case& c : cases) EXPECT_EQ(chainpop::TargetFromWins(c.wins), c.target) << c.wins.size();
  // With the target there, a median win earns two stars and the best quarter three.
  const std::vector<double> wins = {900, 1500, 2100, 2500, 2600, 2800, 3300, 4000};
  const int t = chainpop::TargetFromWins(wins);
  EXPECT_GE(2500, 0.6 * t);
  EXPECT_LT(2600, t);
  // The stars counted as the bar counts them: a threshold reached exactly is reached.
  for (const auto& [score, stars] : std::vector<std::pair<double, int>>{
           {0, 0}, {2999, 0}, {3000, 1}, {6000, 2}, {9999, 2}, {10000, 3}, {25000, 3}})
    EXPECT_EQ(chainpop::StarsAt(score, 10000), stars) << score;
  EXPECT_EQ(chainpop::StarsAt(4000, t), 3);
}

TEST(LevelTargets, OnlyTheScoreOfTheFileChanges) {
  const auto dir = apptest::TempDir("chainpop-targets-");
  const std::string before = "{\n  \"speed\": 0.45,\n  \"score\":  1500,\n  \"paths\": [{\"nodes\": [[0, 1], [2, 3]]}]\n}\n";
  std::ofstream(dir / "Level_1.json") << before;
  std::string error;
  ASSERT_TRUE(chainpop::SetScoreTarget((dir / "Level_1.json").string(), 6250, error)) << error;
  std::string expected = before;
  expected.replace(expected.find("\"score\":  1500"), 14, "\"score\": 6250");
  EXPECT_EQ(Read(dir / "Level_1.json"), expected);

  std::ofstream(dir / "Level_2.json") << "{\"speed\": 0.45}";
  EXPECT_FALSE(chainpop::SetScoreTarget((dir / "Level_2.json").string(), 6250, error));
  EXPECT_NE(error.find("Level_2.json: score: expected"), std::string::npos) << error;
  EXPECT_FALSE(chainpop::SetScoreTarget((dir / "Level_3.json").string(), 6250, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
