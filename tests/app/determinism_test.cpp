// A run is a function of its seed and its input: the same level, seed and script played twice
// from fresh data folders write the same dump, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AppHarness.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Level 2 with a few shots into the chain: insertions and two explosions (score 312).
std::string PlayOnce(const fs::path& dir, const fs::path& script) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path dump = dir / "dump.jsonl";
  EXPECT_EQ(apptest::RunMain({"--headless", "--level", "2", "--seed", "7", "--seconds", "16", "--script",
                              script.string(), "--dump", dump.string(), "--dump-at", "4,8,12,end",
                              "--data-dir", (dir / "data").string()}),
            0);
  return ReadAll(dump);
}

TEST(Determinism, SameSeedAndScriptGiveTheSameDump) {
  const fs::path root = apptest::TempDir("chainpop-determinism-");
  const fs::path script = root / "shots.json";
  // The first shot makes a run of three at the front; the second closes a pair behind it.
  std::ofstream(script) << R"([
    {"t": 5.9, "hold": ["Sphere1", "Sphere2"]}, {"t": 6.0, "tap": [-2.58, -0.27]},
    {"t": 7.4, "tap": [-2.9, 0.9]}, {"t": 9.0, "tap": [-1.5, 3.0]}, {"t": 10.0, "tap": [0.5, 4.5]},
    {"t": 11.5, "tap": [-2.5, 0.0]}
  ])";
  const std::string first = PlayOnce(root / "a", script);
  const std::string second = PlayOnce(root / "b", script);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  fs::remove_all(root);
}

}  // namespace
