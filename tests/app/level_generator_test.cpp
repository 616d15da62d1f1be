// The level generator: every draft it keeps reads back and passes the level rules, whatever the
// family and the seed; the guide levels carry what their guide explains; the tool writes files
// that `levels validate` passes and keeps files that exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/AppHarness.h"
#include "chainpop/lib/LevelGenerator.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelRules.h"

namespace {

TEST(LevelGenerator, EveryDraftKeptPassesTheRules) {
  std::set<std::string> families, cannons;
  for (const std::uint64_t seed : {1u, 7u})
    for (int level = 13; level <= 199; level += seed == 1 ? 2 : 9) {
      const chainpop::GeneratedLevel g = chainpop::GenerateLevel(chainpop::RampFor(level), seed);
      ASSERT_TRUE(g.faults.empty()) << "level " << level << " seed " << seed << ": " << g.faults.front();
      const content::LevelLoad load = content::ParseLevel(chainpop::LevelText(g.file), "Level_" + std::to_string(level) + ".json");
      ASSERT_TRUE(load.ok()) << load.Message();
      EXPECT_TRUE(content::CheckLevelRules(*load.level).empty()) << "level " << level;
      EXPECT_EQ(load.level->attacks.colorball, chainpop::RampFor(level).colours - (load.level->attacks.numPaths > 1 ? 1 : 0))
          << "level " << level;
      families.insert(g.shape);
      cannons.insert(g.file["shooterType"].get<std::string>());
    }
  EXPECT_EQ(families.size(), 10u) << "every path family is drafted somewhere";
  // A draft is kept only once it passes, so a cannon row the rules refuse would leave no slider.
  EXPECT_EQ(cannons, (std::set<std::string>{"Rotate", "Up", "Down"}));
}

TEST(LevelGenerator, GuideLevelsShowWhatTheirGuideExplains) {
  const auto placed = [](int level) {
    std::set<std::string> names;
    const chainpop::GeneratedLevel g = chainpop::GenerateLevel(chainpop::RampFor(level), 1);
    for (const auto& o : g.file["quad"]["objects"])
      names.insert(o["template"].get<std::string>());
    return names;
  };
  // The floating top shooter for the balloon guide, time-bomb balls for the time-bomb guide.
  EXPECT_TRUE(placed(23).count("BanOTren2"));
  for (const int level : {35, 69, 83, 134}) {
    bool bombs = false;
    const chainpop::GeneratedLevel g = chainpop::GenerateLevel(chainpop::RampFor(level), 1);
    for (const auto& wave : g.file["attacks"])
      bombs = bombs || (wave.contains("listBalls") && (" " + wave["listBalls"].get<std::string>() + " ").find(" a ") != std::string::npos);
    EXPECT_TRUE(bombs) << level;
  }
  // Late levels bring their set piece: a level that beats the clock shows the countdown.
  EXPECT_TRUE(placed(64).count("TimerCountdown"));
  // Quiet levels bring no enemies and fewer colours than the hard one before them.
  EXPECT_TRUE(placed(26).empty());
  EXPECT_LT(chainpop::RampFor(41).colours, chainpop::RampFor(39).colours);
}

TEST(LevelGenerator, TheToolWritesValidFilesAndKeepsExistingOnes) {
  const auto dir = apptest::TempDir("chainpop-generate-");
  std::ofstream(dir / "Level_22.json") << "hand-made";
  EXPECT_EQ(apptest::RunMain({"levels", "generate", "--from", "21", "--to", "23", "--out", dir.string()}), 0);
  std::ifstream kept(dir / "Level_22.json");
  std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "hand-made");
  std::filesystem::remove(dir / "Level_22.json");
  EXPECT_EQ(apptest::RunMain({"levels", "validate", dir.string()}), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
