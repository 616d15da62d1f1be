// --size: the screen the game fits to, headless and in a window; the camera dump section; one
// picture size for --screenshot; and a window that is resized refits the game.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppHarness.h"
#include "chainpop/lib/Options.h"
#include "chainpop/lib/Window.h"
#include "content/Content.h"
#include "content/LevelScene.h"
#include "platform/scene/Engine.h"
#include "shell/fitting/CCamera.h"

namespace {

namespace fs = std::filesystem;
using apptest::RunMain;

fs::path TempDir() { return apptest::TempDir("chainpop-size-"); }

nlohmann::json LastDump(const fs::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  return nlohmann::json::parse(last);
}

// The picture's size, or 0 × 0 when it cannot be read.
std::pair<int, int> PictureSize(const fs::path& png) {
  SDL_Surface* s = IMG_Load(png.string().c_str());
  if (!s) return {0, 0};
  const std::pair<int, int> size{s->w, s->h};
  SDL_FreeSurface(s);
  return size;
}

TEST(Size, HeadlessRunsFitTheScreenTheyAreGiven) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const fs::path dir = TempDir();
  const fs::path dump = dir / "dump.jsonl";
  ASSERT_EQ(RunMain({"--headless", "--level", "1", "--size", "1080x2340", "--seconds", "0.1", "--dump", dump.string(),
                     "--data-dir", dir.string()}),
            0);
  const nlohmann::json camera = LastDump(dump)["camera"];
  EXPECT_EQ(camera["screenWidth"], 1080);
  EXPECT_EQ(camera["screenHeight"], 2340);
  EXPECT_NEAR(camera["virtualWidth"].get<double>(), 720.0, 0.01);
  EXPECT_NEAR(camera["virtualHeight"].get<double>(), 1560.0, 0.01);
  EXPECT_NEAR(camera["width"].get<double>(), 3.6, 1e-5);
  EXPECT_NEAR(camera["height"].get<double>(), 7.8, 1e-5);
  EXPECT_NEAR(camera["aspect"].get<double>(), 2340.0 / 1080.0, 1e-5);
}

TEST(Size, MalformedSizesExitTwo) {
  const fs::path dir = TempDir();
  for (const char* size : {"900", "0x900", "900x", "x900", "-900x900", "900x900x2", "9000x900", "900 x900", "1e3x900",
                           "15x900", "abc"}) {
    EXPECT_EQ(RunMain({"--headless", "--seconds", "0", "--size", size, "--data-dir", dir.string()}), 2) << size;
  }
}

// With the dummy video driver the game opens a (540 × 960) window; its picture has the size of a
// headless one (the rule itself is checked below).
TEST(Size, AWindowedRunsPictureHasTheDocumentedSize) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path dir = TempDir();
  const fs::path shot = dir / "windowed.png";
  ASSERT_EQ(RunMain({"--screenshot", shot.string(), "--at", "0", "--data-dir", dir.string()}), 0);
  EXPECT_EQ(PictureSize(shot), (std::pair{chainpop::SCREENSHOT_WIDTH, chainpop::SCREENSHOT_HEIGHT}));
}

TEST(Size, AWindowResizedByHandIsPicturedAtItsOwnShape) {
  chainpop::RunOptions o;
  EXPECT_EQ(chainpop::ScreenshotSizeFor(o, 540, 960).width, 720);   // 9:16: the documented size
  EXPECT_EQ(chainpop::ScreenshotSizeFor(o, 541, 960).width, 720);   // a pixel off the shape
  EXPECT_EQ(chainpop::ScreenshotSizeFor(o, 900, 900).width, 900);   // another shape: as it is
  o.width = 1080;
  o.height = 2340;
  EXPECT_EQ(chainpop::ScreenshotSizeFor(o, 540, 1170).height, 2340);
  o.headless = true;
  EXPECT_EQ(chainpop::ScreenshotSizeFor(o, 900, 900).height, 2340);
}

// The level in a window opened square by --size, then resized to landscape: the next frame refits
// the cameras.
TEST(Size, AResizedWindowRefitsTheGame) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path dir = TempDir();
  chainpop::RunOptions o;
  o.seconds = 0.25;
  o.width = o.height = 900;
  cp::Engine engine;
  content::ContentOptions c;
  c.assetsDir = CHAINPOP_SOURCE_DIR "/assets";
  c.levelsDir = c.assetsDir + "/levels";
  c.dataDir = dir.string();
  c.level = 1;
  content::RegisterScenes(engine.scene(), c);
  chainpop::GameWindow window;
  std::string error;
  ASSERT_TRUE(window.Open(o, error)) << error;
  engine.scene().LoadSceneNow(content::LEVEL_SCENE);
  std::vector<std::pair<int, int>> seen;
  engine.OnFrameEnd([&](cp::Engine& e) {
    if (!UICamera::instance) return;
    seen.push_back({UICamera::instance->screenWidth, UICamera::instance->screenHeight});
    if (e.clock().Now() == 3) {
      for (Uint32 id = 1; id < 16; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) SDL_SetWindowSize(w, 1280, 720);
    }
  });
  ASSERT_EQ(window.Run(engine, o), 0);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), (std::pair{900, 900}));
  EXPECT_EQ(seen.back(), (std::pair{1280, 720}));
  ASSERT_NE(UICamera::instance, nullptr);
  EXPECT_NEAR(UICamera::instance->virtualHeight, 1280.0f, 0.01f);
  EXPECT_NEAR(UICamera::instance->virtualWidth, 1280.0f * 1280.0f / 720.0f, 0.1f);
}

}  // namespace
