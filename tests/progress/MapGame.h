#pragma once
// The map scene as the game builds it, headless on the real engine, over a preference store in a
// temporary folder (set up before the map is entered) and fixture level files there.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/LevelScene.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"
#include "platform/scene/Engine.h"
#include "platform/ui/EventSystem.h"
#include "progress/CPlayerPrefs.h"
#include "progress/LevelButton.h"
#include "progress/LevelController.h"
#include "progress/MapController.h"
#include "shell/Dialog.h"
#include "util/GameSettings.h"

namespace maptest {

// A level that is won by itself a few seconds in: one ball rolls into a short path's hole.
inline const char* const SHORT_WIN =
    R"({"speed": 1.5, "numPaths": 1, "colorball": 3, "attacks": [{"listBalls": "1"}], "shooterType": "Rotate",
        "cannonPosition": [0, -4.6, 0], "score": 1000, "paths": [{"nodes": [[0.0, 6.0], [0.0, 2.0]]}],
        "quad": {"backdrop": "Meadow", "objects": []}})";

class MapGame {
 public:
  // `prepare` writes the player's store before the map is built; `levels` are fixture level files.
  explicit MapGame(const std::function<void()>& prepare = {}, const std::vector<int>& levels = {1}) {
    for (int n : levels) std::ofstream(dir / ("Level_" + std::to_string(n) + ".json")) << SHORT_WIN;
    const GameSettings settings = LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets"));
    CPlayerPrefs::UseSettings(settings.prefs);
    CPlayerPrefs::useRijndael(true);
    std::string error;
    store = cp::Preferences::Open(dir / "prefs.sqlite3", error);
    EXPECT_TRUE(store) << error;
    if (prepare) prepare();
    content::ContentOptions options;
    options.assetsDir = CHAINPOP_SOURCE_DIR "/assets";
    options.levelsDir = dir.path();
    options.dataDir = dir.path();
    options.headless = true;
    content::RegisterScenes(engine.scene(), options);
    engine.Step();
    engine.scene().LoadSceneNow(content::MAP_SCENE);
    engine.Step();
  }

  cp::Scene& scene() { return engine.scene(); }
  MapController& map() { return *MapController::instance; }
  LevelButton& button(int level) {
    return *map().levelButtons->children()[static_cast<std::size_t>(level - 1)]->Get<LevelButton>();
  }
  bool active(int level) { return button(level).object().Get<cp::ui::Button>()->interactable; }
  std::vector<std::string> open() { return DialogController::instance ? DialogController::instance->OpenDialogNames() : std::vector<std::string>{}; }
  void RunFor(double seconds) { engine.RunUntil(engine.clock().Time() + seconds); }
  // Presses the named button and runs the frame; false when no such button takes clicks.
  bool Click(const std::string& name) {
    const bool ok = cp::ui::ClickNamed(scene(), name);
    engine.Step();
    return ok;
  }

  TempDir dir;
  std::unique_ptr<cp::Preferences> store;
  cp::Engine engine;
};

}  // namespace maptest
