// Which levels use each kind: the count behind `chainpop levels coverage`, and the shipped levels
// holding every enemy, obstacle, boss (its routine and the way it comes on), mover, special ball and
// sliding cannon to a few levels each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/levels/LevelCoverage.h"
#include "content/levels/LevelFile.h"

namespace {

using content::KindUse;

const KindUse& Use(const std::vector<KindUse>& uses, const std::string& group, const std::string& kind) {
  static const KindUse none;
  auto it = std::find_if(uses.begin(), uses.end(), [&](const KindUse& u) { return u.group == group && u.kind == kind; });
  return it == uses.end() ? none : *it;
}

content::LevelFile Read(const std::string& text, const char* name) {
  content::LevelLoad load = content::ParseLevel(text, name);
  EXPECT_TRUE(load.ok()) << load.Message();
  return load.ok() ? *load.level : content::LevelFile{};
}

TEST(LevelCoverage, CountsEachKindOncePerLevelWhereverItComesFrom) {
  const std::string paths = R"("paths": [{"nodes": [[-3.0, 4.0], [-3.0, 0.0], [-2.0, -3.5], [2.0, -3.5], [3.0, 0.0], [3.0, 4.0]]}])";
  // Two of a kind on one level count once; a mover is counted on the object that carries it; a
  // listed wave brings its specials by token, a random wave by its counts.
  const content::LevelFile a = Read(R"({"attacks": [{"listBalls": "1 ni2 a x"}], )" + paths + R"(, "quad": {"objects": [
      {"template": "Ban", "position": [0, 3]}, {"template": "Ban", "position": [1, 3]},
      {"template": "SpriteBan", "position": [-1, 2], "movers": [{"kind": "MoveOnLine", "pointA": [-1, 2], "pointB": [1, 2]}]}]}})",
                                    "Level_3.json");
  const content::LevelFile b = Read(R"({"shooterType": "Down", "attacks": [{"ballFrom": 10, "ballTo": 12, "numGhost": 1}], )" + paths +
                                        R"(, "quad": {"objects": [{"template": "Ban", "position": [0, 3]}]}})",
                                    "Level_7.json");
  const std::vector<KindUse> uses = content::KindCoverage({{7, &b}, {3, &a}});
  EXPECT_EQ(Use(uses, "placed", "Ban").levels, (std::vector<int>{3, 7}));
  EXPECT_EQ(Use(uses, "placed", "SpriteBan").levels, (std::vector<int>{3}));
  EXPECT_EQ(Use(uses, "mover", "MoveOnLine").levels, (std::vector<int>{3}));
  EXPECT_EQ(Use(uses, "ball", "Ice").levels, (std::vector<int>{3}));
  EXPECT_EQ(Use(uses, "ball", "BombTime").levels, (std::vector<int>{3}));
  EXPECT_EQ(Use(uses, "ball", "Ghost").levels, (std::vector<int>{7}));
  EXPECT_EQ(Use(uses, "cannon", "Down").levels, (std::vector<int>{7}));
  // Kinds no level uses are listed too, bosses marked.
  EXPECT_TRUE(Use(uses, "placed", "QuaySung").levels.empty());
  EXPECT_FALSE(Use(uses, "placed", "QuaySung").kind.empty());
  EXPECT_TRUE(Use(uses, "placed", "BossManager").boss);
  EXPECT_FALSE(Use(uses, "mover", "DestroyAfterTime").kind.empty());
}

TEST(LevelCoverage, ABossCountsItsRoutineAndTheWayItComesOn) {
  const content::LevelFile a = Read(R"({"attacks": [{"listBalls": "1 1 2 2"}], "paths": [{"nodes": [[-3.0, 1.0], [-3.0, -2.0], [3.0, -2.0], [3.0, 1.0]]}],
      "quad": {"objects": [{"template": "BossManager", "position": [0, 2.5], "settings": {"lives": 3,
        "moves": {"kind": "BossMoi", "A": [-1, 2.5], "B": [1, 2.5], "speed": 1}, "appear": {"kind": "HienBoss", "timeL": 2}}}]}})",
                                    "Level_4.json");
  const std::vector<KindUse> uses = content::KindCoverage({{4, &a}});
  EXPECT_EQ(Use(uses, "moves", "BossMoi").levels, (std::vector<int>{4}));
  EXPECT_EQ(Use(uses, "appear", "HienBoss").levels, (std::vector<int>{4}));
  EXPECT_TRUE(Use(uses, "moves", "Move3").levels.empty());
  EXPECT_FALSE(Use(uses, "appear", "HienBoss2Tay").kind.empty());
}

TEST(LevelCoverage, EveryKindIsInAtLeastThreeShippedLevels) {
  const std::string dir = CHAINPOP_SOURCE_DIR "/assets/levels";
  std::vector<std::pair<int, content::LevelFile>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Level_", 0) != 0) continue;
    const int n = std::stoi(name.substr(6));
    content::LevelLoad load = content::LoadLevel(dir, n);
    ASSERT_TRUE(load.ok()) << load.Message();
    files.emplace_back(n, std::move(*load.level));
  }
  std::vector<std::pair<int, const content::LevelFile*>> levels;
  for (const auto& [n, file] : files) levels.emplace_back(n, &file);
  for (const KindUse& u : content::KindCoverage(levels)) EXPECT_GE(u.levels.size(), 3u) << u.group << " " << u.kind;
}

}  // namespace
