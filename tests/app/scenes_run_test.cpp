// The executable without --level: it starts on home, a script leaves through the quit dialog, and
// the dump follows the scene, the fader and the entry counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppHarness.h"
#include "platform/prefs/Preferences.h"
#include "progress/CPlayerPrefs.h"
#include "util/GameSettings.h"

namespace {

namespace fs = std::filesystem;
using apptest::RunMain;

std::vector<nlohmann::json> ReadLines(const fs::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(HomeRun, PlayFadesIntoTheMapAndQuitEndsTheNextRunWithThePreferencesOnDisk) {
  const fs::path dir = apptest::TempDir("chainpop-home-");
  fs::remove(dir / cp::Preferences::FILE_NAME);
  const fs::path script = dir / "s.json";
  const fs::path dump = dir / "d.jsonl";
  std::ofstream(script) << R"([{"t": 0.5, "click": "HomePlay"}])";
  ASSERT_EQ(RunMain({"--headless", "--seconds", "1.3", "--script", script.string(), "--dump", dump.string(),
                     "--dump-at", "0.1,0.6,1.2", "--data-dir", dir.string()}),
            0);
  auto lines = ReadLines(dump);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["scene"], 0);
  EXPECT_EQ(lines[0]["sceneName"], "Home");
  EXPECT_EQ(lines[0]["fader"], (nlohmann::json{{"visible", false}, {"blocking", false}}));
  EXPECT_EQ(lines[1]["fader"]["blocking"], true);  // fading out towards the map
  EXPECT_EQ(lines[2]["sceneName"], "Map");
  EXPECT_EQ(lines[2]["enterCounts"]["Map"], 1);

  // The next start is on home again; the back key asks, Quit ends the run at once.
  std::ofstream(script) << R"([{"t": 0.3, "key": "Escape"}, {"t": 0.8, "click": "QuitYes"}])";
  ASSERT_EQ(RunMain({"--headless", "--seconds", "60", "--script", script.string(), "--dump", dump.string(),
                     "--dump-at", "0.5,end", "--data-dir", dir.string()}),
            0);
  lines = ReadLines(dump);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["dialogs"], nlohmann::json::array({"QuitGame"}));
  EXPECT_EQ(lines[1]["enterCounts"]["Home"], 2);
  EXPECT_LT(lines[1]["time"].get<double>(), 1.0);

  // What the run stored is in the file.
  CPlayerPrefs::UseSettings(LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets")).prefs);
  std::string error;
  auto store = cp::Preferences::Open((dir / cp::Preferences::FILE_NAME).string(), error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(CPlayerPrefs::GetInt("numof_enter_scene_Home", 0), 2);
  EXPECT_EQ(CPlayerPrefs::GetInt("numof_enter_scene_Map", 0), 1);
  EXPECT_EQ(CPlayerPrefs::GetString("android_version"), "1.0.0");
}

TEST(HomeRun, SceneOptionNamesTheStartAndRefusesWhatIsNotThere) {
  const fs::path dir = apptest::TempDir("chainpop-home-");
  EXPECT_EQ(RunMain({"--headless", "--scene", "nowhere", "--data-dir", dir.string()}), 2);
  EXPECT_EQ(RunMain({"--headless", "--scene", "home", "--level", "1", "--data-dir", dir.string()}), 2);
  EXPECT_EQ(RunMain({"--headless", "--scene", "showcase", "--seconds", "0.2", "--data-dir", dir.string()}), 0);
  // The boss gallery through every animation once, with its bursts.
  EXPECT_EQ(RunMain({"--headless", "--scene", "bosses", "--seconds", "15.5", "--data-dir", dir.string()}), 0);
}

}  // namespace
