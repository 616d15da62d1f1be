// Replays: a run recorded with --record plays back with --replay to the same state hash; a
// replay whose inputs or hash were changed is caught, and a malformed replay file is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppHarness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

void WriteJson(const fs::path& file, const json& j) { std::ofstream(file) << j.dump(); }

class Replays : public ::testing::Test {
 protected:
  void SetUp() override { root = apptest::TempDir("chainpop-replays-"); }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

// The bot plays the first seconds of level 1 (a few shots and a swap or two); kept short for ASan.
TEST_F(Replays, BotRunReplaysEqualAndATamperedOneDiffers) {
  const fs::path replay = root / "bot.json";
  ASSERT_EQ(apptest::RunMain({"--headless", "--level", "1", "--seed", "3", "--seconds", "9", "--bot", "--record",
                              replay.string()}),
            0);
  const json recorded = ReadJson(replay);
  EXPECT_EQ(recorded["level"], 1);
  EXPECT_EQ(recorded["seed"], 3);
  EXPECT_EQ(recorded["lastFrame"], 540);
  ASSERT_GE(recorded["inputs"].size(), 4u) << "the bot fired nothing";
  EXPECT_EQ(recorded["hash"].get<std::string>().size(), 16u);

  EXPECT_EQ(apptest::RunMain({"--headless", "--replay", replay.string()}), 0);
  EXPECT_EQ(apptest::RunMain({"--headless", "--replay", replay.string()}), 0);

  // The first shot one second later lands elsewhere: the end state is not the recorded one.
  json moved = recorded;
  for (json& in : moved["inputs"]) in["frame"] = std::min<long long>(in["frame"].get<long long>() + 60, 540);
  WriteJson(root / "moved.json", moved);
  EXPECT_EQ(apptest::RunMain({"--headless", "--replay", (root / "moved.json").string()}), 1);

  json wrongHash = recorded;
  wrongHash["hash"] = "0000000000000000";
  WriteJson(root / "hash.json", wrongHash);
  EXPECT_EQ(apptest::RunMain({"--headless", "--replay", (root / "hash.json").string()}), 1);
}

// Script events (the held balls) are inputs too: a scripted run replays without its script.
TEST_F(Replays, ScriptEventsAreRecorded) {
  const fs::path script = root / "s.json";
  std::ofstream(script) << R"([{"t": 5.9, "hold": ["Sphere1", "Sphere2"]}, {"t": 6.0, "tap": [-2.58, -0.27]},
                              {"t": 6.5, "tap": [-2.9, 0.9]}])";
  const fs::path replay = root / "script.json";
  ASSERT_EQ(apptest::RunMain({"--headless", "--level", "2", "--seed", "7", "--seconds", "8", "--script",
                              script.string(), "--record", replay.string()}),
            0);
  const json recorded = ReadJson(replay);
  bool hold = false;
  for (const json& in : recorded["inputs"]) hold = hold || in["kind"] == "hold";
  EXPECT_TRUE(hold);
  EXPECT_EQ(apptest::RunMain({"--headless", "--replay", replay.string()}), 0);

  json noHold = recorded;
  json kept = json::array();
  for (const json& in : noHold["inputs"])
    if (in["kind"] != "hold") kept.push_back(in);
  noHold["inputs"] = kept;
  WriteJson(root / "nohold.json", noHold);
  EXPECT_EQ(apptest::RunMain({"--headless", "--replay", (root / "nohold.json").string()}), 1);
}

// A replay drives a window's game too (the dummy video driver opens one), and the player's
// clicks there are not mixed in; so does a script, whose run the window records.
TEST_F(Replays, AWindowPlaysReplaysAndScriptsAndRecordsThem) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path script = root / "s.json";
  std::ofstream(script) << R"([{"t": 0.9, "hold": ["Sphere1", "Sphere2"]}, {"t": 1.0, "tap": [-2.58, -0.27]},
                              {"t": 1.4, "tap": [-2.9, 0.9]}])";
  const fs::path headless = root / "headless.json", windowed = root / "windowed.json";
  ASSERT_EQ(apptest::RunMain({"--headless", "--level", "2", "--seed", "7", "--seconds", "2", "--script",
                              script.string(), "--record", headless.string()}),
            0);
  EXPECT_EQ(apptest::RunMain({"--replay", headless.string()}), 0);
  ASSERT_EQ(apptest::RunMain({"--level", "2", "--seed", "7", "--seconds", "2", "--script", script.string(), "--record",
                              windowed.string()}),
            0);
  EXPECT_EQ(ReadJson(windowed)["hash"], ReadJson(headless)["hash"]);
}

TEST_F(Replays, MalformedReplaysAreRefused) {
  const json good = {{"format", "chainpop replay"}, {"seed", 1},     {"level", 1}, {"size", {540, 960}},
                     {"lastFrame", 10},             {"hash", "x"},   {"inputs", json::array()}};
  const std::pair<const char*, json> broken[] = {
      {"seed", -1},
      {"level", 999},
      {"size", {1, 2}},
      {"lastFrame", "soon"},
      {"inputs", {{{"frame", 20}, {"kind", "up"}}}},                       // after lastFrame
      {"inputs", {{{"frame", 2}, {"kind", "down"}, {"at", {1}}}}},         // no [x, y]
      {"inputs", {{{"frame", 2}, {"kind", "key"}, {"key", "Hyper"}}}},     // no such key
      {"prefs", {{"coins", {{"int", "many"}}}}},
  };
  for (const auto& [field, value] : broken) {
    json doc = good;
    doc[field] = value;
    WriteJson(root / "bad.json", doc);
    EXPECT_EQ(apptest::RunMain({"--headless", "--replay", (root / "bad.json").string()}), 2) << doc.dump();
  }
  std::ofstream(root / "text.json") << "not json";
  EXPECT_EQ(apptest::RunMain({"--headless", "--replay", (root / "text.json").string()}), 2);
}

}  // namespace
