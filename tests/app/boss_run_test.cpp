// Boss levels played through the runner: a hand that only shoots a boss standing in the open kills
// it and wins by its death; on level 20 the chains stand between the cannon and the boss, so one
// spot tapped over and over does not win.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppHarness.h"
#include "platform/core/Math.h"

namespace {

namespace fs = std::filesystem;

// Taps `spot` every `every` seconds from 1.6 s on, for `seconds` of game time, on level 20 (read
// from `levels`, the built-in levels when empty); the dump has a line each second.
std::vector<nlohmann::json> TapOneSpot(const fs::path& dir, const fs::path& levels, cp::Vec2 spot, double every, int seconds) {
  fs::remove_all(dir / "data");
  const fs::path script = dir / "shots.json";
  const fs::path dump = dir / "dump.jsonl";
  nlohmann::json shots = nlohmann::json::array();
  for (double t = 1.6; t < seconds; t += every) shots.push_back({{"t", t}, {"tap", {spot.x, spot.y}}});
  std::ofstream(script) << shots.dump();
  std::string at;
  for (int t = 1; t <= seconds; ++t) at += (at.empty() ? "" : ",") + std::to_string(t);
  std::vector<std::string> args = {"--headless", "--level", "20", "--seconds", std::to_string(seconds), "--script", script.string(),
                                   "--dump", dump.string(), "--dump-at", at, "--data-dir", (dir / "data").string()};
  if (!levels.empty()) args.insert(args.end(), {"--levels-dir", levels.string()});
  EXPECT_EQ(apptest::RunMain(args), 0);
  std::ifstream in(dump);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(BossRun, ShootingOnlyABossInTheOpenWinsByItsDeath) {
  const fs::path dir = apptest::TempDir("chainpop-boss-run-");
  // A still boss with a few lives beside one chain, with nothing in the line of fire.
  fs::create_directories(dir / "levels");
  fs::copy_file(CHAINPOP_SOURCE_DIR "/tests/bosses/levels/BossManager.json", dir / "levels" / "Level_20.json",
                fs::copy_options::overwrite_existing);
  std::vector<nlohmann::json> lines = TapOneSpot(dir, dir / "levels", {1.4f, 1.6f}, 0.5, 30);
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

TEST(BossRun, TappingOneSpotOnLevelTwentyDoesNotWin) {
  const fs::path dir = apptest::TempDir("chainpop-boss-spam-");
  // Where the boss glides, as fast as the cannon reloads.
  std::vector<nlohmann::json> lines = TapOneSpot(dir, {}, {0.0f, 3.3f}, 0.35, 60);
  ASSERT_FALSE(lines.empty());
  ASSERT_TRUE(lines[0]["boss"].is_object());
  const int full = lines[0]["boss"]["maxlife"];
  for (nlohmann::json& d : lines) {
    EXPECT_FALSE(d["level"]["isWin"].get<bool>()) << "at " << d["time"];
    if (d["boss"].is_object()) {
      EXPECT_GT(d["boss"]["lives"].get<int>(), 0) << "at " << d["time"];
    }
  }
  // The shots went into the chains in front of it rather than past them.
  EXPECT_GT(lines.back()["boss"].is_object() ? lines.back()["boss"]["lives"].get<int>() : 0, full / 2);
}

}  // namespace
