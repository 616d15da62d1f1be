#pragma once
// A whole level scene as the game builds it (interface, dialogs, cannon, chains), headless on the
// real engine, from fixture level files in a temporary folder and a preference store there.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chain/GameState.h"
#include "chain/SphereController.h"
#include "content/Content.h"
#include "content/LevelScene.h"
#include "level/CProgress.h"
#include "level/LevelDialogs.h"
#include "level/MainController.h"
#include "level/ScoreNumber.h"
#include "platform/ads/Advertising.h"
#include "platform/ads/SimulatedSdk.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"
#include "platform/scene/Engine.h"
#include "platform/ui/EventSystem.h"
#include "progress/CPlayerPrefs.h"
#include "progress/LevelController.h"
#include "shell/Dialog.h"
#include "shell/Toast.h"
#include "util/GameSettings.h"

namespace leveltest {

// A level file: `numPaths` paths running from the top of the view down to a hole, the waves
// given as listBalls strings, and the target score.
inline std::string LevelJson(int numPaths, const std::vector<std::string>& waves, int score = 1000, float speed = 1.5f,
                             std::vector<float> pathLengths = {}) {
  std::string attacks;
  for (std::size_t i = 0; i < waves.size(); ++i) attacks += (i ? ", " : "") + std::string("{\"listBalls\": \"") + waves[i] + "\"}";
  std::string paths;
  for (int p = 0; p < numPaths; ++p) {
    const float x = numPaths == 1 ? 0.0f : (p == 0 ? -2.0f : 2.0f);
    const float len = p < static_cast<int>(pathLengths.size()) ? pathLengths[static_cast<std::size_t>(p)] : 4.0f;
    paths += (p ? ", " : "") + std::string("{\"nodes\": [[") + std::to_string(x) + ", 6.0], [" + std::to_string(x) + ", " +
             std::to_string(6.0f - len) + "]]}";
  }
  return "{\"speed\": " + std::to_string(speed) + ", \"numPaths\": " + std::to_string(numPaths) +
         ", \"colorball\": 3, \"attacks\": [" + attacks + "], \"shooterType\": \"Rotate\", \"cannonPosition\": [0, -4.6, 0], " +
         "\"score\": " + std::to_string(score) + ", \"paths\": [" + paths + "], \"quad\": {\"backdrop\": \"Meadow\", \"objects\": []}}";
}

// Presses keys at the next frame.
class Keys : public cp::InputSource {
 public:
  void Press(cp::Key k) { pending_.push_back(k); }
  void Sample(cp::Input& input, const cp::Scene&) override {
    for (cp::Key k : pending_) input.KeyDown(k);
    pending_.clear();
  }

 private:
  std::vector<cp::Key> pending_;
};

class LevelGame {
 public:
  // Level files by number; the game starts on `level`. Ads are never filled unless asked for:
  // the game's requests are only counted.
  LevelGame(int level, const std::vector<std::pair<int, std::string>>& files, TempDir* sharedDir = nullptr,
            cp::ads::SimulationSettings ads = {1.0, 0.0})
      : dir_(sharedDir ? sharedDir : &ownDir_) {
    for (const auto& [n, text] : files) std::ofstream((*dir_) / ("Level_" + std::to_string(n) + ".json")) << text;
    const GameSettings settings = LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets"));
    CPlayerPrefs::UseSettings(settings.prefs);
    std::string error;
    store = cp::Preferences::Open((*dir_) / "prefs.sqlite3", error);
    EXPECT_TRUE(store) << error;
    // What lives for a run of the game starts afresh for each test.
    MainController::overnomore = 0;
    PauseDialog::adscount = 0;
    CompleteDialog::adscount = 0;
    cp::ads::ResetCounts();
    cp::ads::SetSimulationSettings(ads);
    GameState::pauseGame = false;

    engine.SetInputSource(&keys);
    content::ContentOptions options;
    options.assetsDir = CHAINPOP_SOURCE_DIR "/assets";
    options.levelsDir = dir_->path();
    options.dataDir = dir_->path();
    options.level = level;
    options.headless = true;
    content::RegisterScenes(engine.scene(), options);
    engine.Step();
    engine.scene().LoadSceneNow(content::LEVEL_SCENE);
    engine.Step();
  }

  cp::Scene& scene() { return engine.scene(); }
  double now() { return engine.clock().Time(); }
  MainController& main() { return *MainController::instance; }
  DialogController& dialogs() { return *DialogController::instance; }
  std::vector<std::string> open() { return dialogs().OpenDialogNames(); }

  void RunFor(double seconds) { engine.RunUntil(now() + seconds); }
  template <typename F>
  bool RunUntil(F condition, double maxSeconds) { return engine.RunUntil(condition, maxSeconds); }
  // Presses the named button and runs the frame.
  bool Click(const std::string& name) {
    const bool ok = cp::ui::ClickNamed(scene(), name);
    engine.Step();
    return ok;
  }
  void Back() {
    keys.Press(cp::Key::Escape);
    engine.Step();
  }

  TempDir ownDir_;
  TempDir* dir_;
  std::unique_ptr<cp::Preferences> store;
  Keys keys;
  cp::Engine engine;
};

}  // namespace leveltest
