// A level lost twice, played headless from a script: rubies buy the first continue, the second
// finds too few and the shop's video pays for more; every step shows in the dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppHarness.h"

namespace {

namespace fs = std::filesystem;
using apptest::RunMain;

// A short path and a slow chain: the fifth ball falls about five seconds in.
const char* QUICK_LOSS = R"({"speed": 0.6, "numPaths": 1, "colorball": 3,
  "attacks": [{"listBalls": "1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3 1 2 3"}],
  "shooterType": "Rotate", "cannonPosition": [0, -4.6, 0], "score": 10000,
  "paths": [{"nodes": [[0.0, 6.0], [0.0, 3.0]]}], "quad": {"backdrop": "Meadow", "objects": []}})";

const char* SCRIPT = R"([
  {"t": 7.0, "click": "VideoBackRubies"},
  {"t": 10.0, "click": "AdClose"},
  {"t": 10.5, "click": "CompleteReplay"},
  {"t": 17.5, "click": "VideoBackRubies"},
  {"t": 18.5, "click": "ShopVideo"}
])";

TEST(EconomyRun, RubiesBuyAContinueAndAShopVideoPaysForTheNext) {
  const fs::path dir = apptest::TempDir("chainpop-economy-");
  fs::create_directories(dir / "levels");
  std::ofstream(dir / "levels" / "Level_1.json") << QUICK_LOSS;
  std::ofstream(dir / "script.json") << SCRIPT;
  fs::remove(dir / "prefs.sqlite3");
  const fs::path dump = dir / "dump.jsonl";
  ASSERT_EQ(RunMain({"--headless", "--level", "1", "--levels-dir", (dir / "levels").string(), "--data-dir", dir.string(),
                     "--ads", "latency=0.5,fill=1", "--seconds", "25", "--script", (dir / "script.json").string(), "--dump",
                     dump.string(), "--dump-at", "6.9,7.1,9.9,17.4,17.6,19,23.4,23.7"}),
            0);
  std::vector<nlohmann::json> d;
  std::ifstream in(dump);
  for (std::string line; std::getline(in, line);) d.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(d.size(), 8u);
  using Names = std::vector<std::string>;
  // The first offer: ten rubies pay six, the chains roll back and play goes on.
  EXPECT_EQ(d[0]["dialogs"], Names{"PromoteQuit"});
  EXPECT_EQ(d[0]["rubies"], 10);
  EXPECT_EQ(d[1]["dialogs"], Names{});
  EXPECT_EQ(d[1]["rubies"], 4);
  EXPECT_EQ(d[1]["pauseGame"], false);
  EXPECT_EQ(d[1]["gameState"], (Names{"Normal", "Backwarding"}));
  // The loss shows its interstitial over the completion dialog.
  EXPECT_EQ(d[2]["dialogs"], Names{"Complete"});
  EXPECT_EQ(d[2]["ads"]["showing"], "interstitial");
  // The replay's offer: four rubies are too few, the shop opens on its rubies tab.
  EXPECT_EQ(d[3]["dialogs"], Names{"PromoteQuit"});
  EXPECT_EQ(d[4]["dialogs"], Names{"Shop"});
  EXPECT_EQ(d[4]["shop"]["tab"], 1);
  EXPECT_EQ(d[4]["rubies"], 4);
  // Its video plays five seconds, then pays six.
  EXPECT_EQ(d[5]["ads"]["showing"], "rewarded");
  EXPECT_EQ(d[6]["rubies"], 4);
  EXPECT_EQ(d[7]["rubies"], 10);
  EXPECT_EQ(d[7]["leaderboardScore"], 6);
  EXPECT_EQ(d[7]["ads"]["videosRewarded"], 1);
  EXPECT_TRUE(d[7]["ads"]["showing"].is_null());
}

TEST(EconomyRun, BadAdsSettingsExitTwo) {
  for (const char* bad : {"fill=2", "latency=soon", "colour=red"}) EXPECT_EQ(RunMain({"--headless", "--ads", bad}), 2) << bad;
}

}  // namespace
