// Level 20 played through the runner by a hand that only shoots the boss: the boss's lives fall
// to nothing and the level is won by its death.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppHarness.h"

namespace {

namespace fs = std::filesystem;

TEST(BossRun, ShootingOnlyTheBossWinsLevelTwentyByItsDeath) {
  const fs::path dir = apptest::TempDir("chainpop-boss-run-");
  fs::remove_all(dir / "data");
  const fs::path script = dir / "shots.json";
  const fs::path dump = dir / "dump.jsonl";
  // Straight up the middle, twice a second, where the boss glides past.
  nlohmann::json shots = nlohmann::json::array();
  for (int i = 0; i < 60; ++i) shots.push_back({{"t", 1.6 + 0.5 * i}, {"tap", {0.0, 3.3}}});
  std::ofstream(script) << shots.dump();
  std::string at;
  for (int t = 1; t <= 30; ++t) at += (at.empty() ? "" : ",") + std::to_string(t);
  ASSERT_EQ(apptest::RunMain({"--headless", "--level", "20", "--seconds", "30", "--script", script.string(), "--dump",
                              dump.string(), "--dump-at", at, "--data-dir", (dir / "data").string()}),
            0);
  std::ifstream in(dump);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 30u);

  ASSERT_TRUE(lines[0]["boss"].is_object());
  EXPECT_EQ(lines[0]["boss"]["kind"], "BossManager");
  const int full = lines[0]["boss"]["maxlife"];
  EXPECT_GT(full, 1);
  int last = full;
  bool sawZero = false;
  std::size_t won = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json& d = lines[i];
    if (d["boss"].is_null()) {
      won = i;
      break;
    }
    const int lives = d["boss"]["lives"];
    EXPECT_LE(lives, last) << "at " << d["time"];
    last = lives;
    sawZero = sawZero || lives <= 0;
    EXPECT_EQ(d["boss"]["dying"], lives <= 0);
    EXPECT_EQ(d["level"]["status"], "Playing") << "at " << d["time"];
  }
  EXPECT_TRUE(sawZero);
  ASSERT_LT(won, lines.size()) << "the boss never died";
  EXPECT_EQ(lines[won]["level"]["status"], "Completed");
  EXPECT_TRUE(lines[won]["level"]["isWin"].get<bool>());
  EXPECT_EQ(lines[won]["report"]["result"], "won");
  // Nothing of the chain was cleared: the win is the boss's.
  EXPECT_EQ(lines[won]["level"]["numCompletePaths"], 0);
}

}  // namespace
