// The bot through the runner: a bomb timer standing in the open is shot down long before it goes
// off, while the same level left alone still has its bomb counting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppHarness.h"

namespace {

namespace fs = std::filesystem;

// One slow chain winding down and up the left half, far from its hole, and a bomb timer high on
// the right, out of the way of any shot at the chain.
const char* const BOMB_LEVEL = R"({
  "speed": 0.3, "numPaths": 1, "colorball": 3,
  "attacks": [{"ballFrom": 12, "ballTo": 12}],
  "shooterType": "Rotate", "cannonPosition": [0, -4.6, 0], "score": 5000,
  "paths": [{"nodes": [[-3.0, 4.0], [-3.0, -2.5], [-2.2, -3.0], [-1.5, -2.5], [-1.5, 3.0],
                         [-0.8, 3.8], [-0.1, 3.0], [-0.1, -1.0]]}],
  "quad": {"backdrop": "Night", "objects": [{"template": "BombTime", "position": [2.6, 3.0]}]}
})";

// The dump at 12 s of level 1 (the fixture), played by the bot or by nobody.
nlohmann::json DumpAt12(const fs::path& dir, bool bot) {
  fs::remove_all(dir / "data");
  fs::create_directories(dir / "data");
  const fs::path dump = dir / "dump.jsonl";
  std::vector<std::string> args = {"--headless",  "--level", "1", "--levels-dir", (dir / "levels").string(), "--seed", "5",
                                   "--seconds",   "12",      "--dump", dump.string(), "--dump-at", "12",
                                   "--data-dir",  (dir / "data").string()};
  if (bot) args.push_back("--bot");
  EXPECT_EQ(apptest::RunMain(args), 0);
  std::ifstream in(dump);
  std::string line;
  std::getline(in, line);
  return nlohmann::json::parse(line);
}

TEST(BotRun, ShootsDownABombTimerBeforeItGoesOff) {
  const fs::path dir = apptest::TempDir("chainpop-bot-bomb-");
  fs::create_directories(dir / "levels");
  std::ofstream(dir / "levels" / "Level_1.json") << BOMB_LEVEL;

  const nlohmann::json alone = DumpAt12(dir, false);
  ASSERT_TRUE(alone.contains("bombTime")) << "the fixture's bomb is not counting";
  EXPECT_EQ(alone["level"]["status"], "Playing");

  const nlohmann::json played = DumpAt12(dir, true);
  EXPECT_FALSE(played.contains("bombTime")) << "the bomb is still on the board: " << played.value("bombTime", nlohmann::json());
  EXPECT_EQ(played["level"]["status"], "Playing");
  fs::remove_all(dir);
}

}  // namespace
