// Fitting the game's virtual screen to the device: the cameras over a range of screen shapes, the
// canvases and cover bars that follow them (also when the screen changes size), and the small
// layout behaviours: aspect-limited rectangles, edge pins, tiled backgrounds, tall-screen places.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/debug/DebugHooks.h"
#include "platform/prefs/TempDir.h"
#include "platform/render/Image.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shell/fitting/CCamera.h"
#include "shell/fitting/CanvasRefiner.h"
#include "shell/fitting/CopyCamera.h"
#include "shell/fitting/Cover.h"
#include "shell/fitting/GridTile.h"
#include "shell/fitting/LimitRectSize.h"
#include "shell/fitting/MarginObject.h"
#include "shell/fitting/RefineCanvas.h"
#include "shell/fitting/ScreenFitting.h"
#include "shell/fitting/TallScreen.h"

namespace {

using cp::ui::RectF;
using cp::ui::RectTransform;

// A scene with the screen fitting of the shipped range on a screen of w × h pixels.
struct Screen {
  Screen(int w, int h, const CameraSettings& range = {}) {
    engine.input().SetScreenSize(w, h);
    parts = AddScreenFitting(engine.scene(), range);
    engine.Step();
  }
  void Resize(int w, int h) {
    engine.input().SetScreenSize(w, h);
    engine.Step();
  }
  // A canvas of the designed area (or the whole screen) following the interface camera.
  cp::ui::Canvas& AddCanvas(bool fullScreen) {
    cp::Object& o = engine.scene().CreateObject(fullScreen ? "Full" : "Designed");
    o.Add<RectTransform>().Stretch();
    auto& canvas = o.Add<cp::ui::Canvas>();
    FitCanvas(o, fullScreen);
    return canvas;
  }
  // A cover bar by name (found whether it shows or not).
  RectTransform& Bar(const std::string& name) {
    for (auto* bar : {parts.cover->left.get(), parts.cover->right.get(), parts.cover->above.get(), parts.cover->below.get()})
      if (bar->object().name() == name) return *bar;
    throw std::out_of_range(name);
  }
  bool Shown(const std::string& bar) { return Bar(bar).object().activeSelf(); }
  float Width(const std::string& bar) { return Bar(bar).size().x; }
  float Height(const std::string& bar) { return Bar(bar).size().y; }

  cp::Engine engine;
  ScreenFittingParts parts;
};

void ExpectRect(const RectF& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.05f);
  EXPECT_NEAR(r.y, y, 0.05f);
  EXPECT_NEAR(r.w, w, 0.05f);
  EXPECT_NEAR(r.h, h, 0.05f);
}

// Width 720 only, heights 1280 to 1560: the width shows exactly 720 on screens from 9:16 to 9:19.5
// and taller; wider screens show the height of 1280 and extra width at the sides.
TEST(CCamera, FitsTheVirtualScreenRangeToScreensOfEveryShape) {
  const struct {
    int w, h;
    float halfW, halfH;          // the camera's view, world units either side
    float width, height;         // the designed area's half-extents
    float virtualW, virtualH;    // the whole screen in virtual pixels
    bool sides, ends;            // which cover bars show
  } rows[] = {
      {1080, 1920, 3.6f, 6.4f, 3.6f, 6.4f, 720.0f, 1280.0f, false, false},     // 9:16
      {1080, 2160, 3.6f, 7.2f, 3.6f, 7.2f, 720.0f, 1440.0f, false, false},     // 9:18
      {1080, 2340, 3.6f, 7.8f, 3.6f, 7.8f, 720.0f, 1560.0f, false, false},     // 9:19.5, the range's end
      {1080, 2520, 3.6f, 8.4f, 3.6f, 7.8f, 720.0f, 1680.0f, false, true},      // 9:21, beyond it
      {1536, 2048, 4.8f, 6.4f, 3.6f, 6.4f, 960.0f, 1280.0f, true, false},      // 3:4
      {900, 900, 6.4f, 6.4f, 3.6f, 6.4f, 1280.0f, 1280.0f, true, false},       // a square window
      {1280, 720, 11.3778f, 6.4f, 3.6f, 6.4f, 2275.56f, 1280.0f, true, false}, // landscape
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.w << "x" << r.h);
    Screen s(r.w, r.h);
    for (CCamera* c : {s.parts.mainCamera, static_cast<CCamera*>(s.parts.uiCamera)}) {
      EXPECT_NEAR(c->cam->halfWidth(), r.halfW, 1e-3f);
      EXPECT_NEAR(c->cam->halfHeight(), r.halfH, 1e-3f);
      EXPECT_NEAR(c->GetWidth(), r.width, 1e-4f);
      EXPECT_NEAR(c->GetHeight(), r.height, 1e-4f);
      EXPECT_NEAR(c->virtualWidth, r.virtualW, 0.05f);
      EXPECT_NEAR(c->virtualHeight, r.virtualH, 0.05f);
      EXPECT_TRUE(c->matchWidth);
    }
    EXPECT_EQ(s.Shown("CoverLeft"), r.sides);
    EXPECT_EQ(s.Shown("CoverRight"), r.sides);
    EXPECT_EQ(s.Shown("CoverAbove"), r.ends);
    EXPECT_EQ(s.Shown("CoverBelow"), r.ends);
    // The interface is laid out on the designed area in the middle of the screen, dims and dialogs
    // on the whole screen, both at 100 virtual pixels to a world unit like the world.
    const cp::ui::Canvas& designed = s.AddCanvas(false);
    const cp::ui::Canvas& full = s.AddCanvas(true);
    s.engine.Step();
    ExpectRect(designed.rect(), (r.virtualW - r.width * 200.0f) / 2, (r.virtualH - r.height * 200.0f) / 2,
               r.width * 200.0f, r.height * 200.0f);
    ExpectRect(full.rect(), 0, 0, r.virtualW, r.virtualH);
    const cp::Vec2 middle = designed.ScreenToVirtual({r.w / 2.0f, r.h / 2.0f});
    EXPECT_NEAR(middle.x, r.virtualW / 2, 0.05f);
    EXPECT_NEAR(middle.y, r.virtualH / 2, 0.05f);
    const cp::Vec3 world = designed.VirtualToWorld({middle.x + 100.0f, middle.y - 50.0f});
    EXPECT_NEAR(world.x, 1.0f, 1e-4f);
    EXPECT_NEAR(world.y, -0.5f, 1e-4f);
  }
}

TEST(CCamera, TheDumpNamesTheInterfaceCamerasFit) {
  Screen s(1080, 2340);
  nlohmann::json dump = nlohmann::json::object();
  s.engine.scene().debug().WriteDump(dump);
  ASSERT_TRUE(dump.contains("camera"));
  const auto& c = dump["camera"];
  EXPECT_NEAR(c["virtualWidth"].get<double>(), 720.0, 0.01);
  EXPECT_NEAR(c["virtualHeight"].get<double>(), 1560.0, 0.01);
  EXPECT_NEAR(c["width"].get<double>(), 3.6, 1e-5);
  EXPECT_NEAR(c["height"].get<double>(), 7.8, 1e-5);
  EXPECT_NEAR(c["aspect"].get<double>(), 2340.0 / 1080.0, 1e-5);
}

// In landscape with a fixed width and a range of heights, every height in the range is shown
// whole with the width filling the screen: no bars over the designed area.
TEST(CCamera, LandscapeWithAFixedWidthShowsEveryHeightOfItsRange) {
  CameraSettings range;
  range.landscape = true;
  range.minWidth = range.maxWidth = 1280.0f;
  range.minHeight = 720.0f;
  range.maxHeight = 960.0f;
  const struct {
    int w, h;
    float halfW, halfH, height;
    bool sides, ends;
  } rows[] = {
      {1280, 720, 6.4f, 3.6f, 3.6f, false, false},
      {1024, 768, 6.4f, 4.8f, 4.8f, false, false},
      {1200, 800, 6.4f, 4.2667f, 4.2667f, false, false},
      {2340, 1080, 7.8f, 3.6f, 3.6f, true, false},  // wider than 16:9: the least height, more width
      {1000, 1000, 6.4f, 6.4f, 4.8f, false, true},  // taller than 4:3: the width, more height
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.w << "x" << r.h);
    Screen s(r.w, r.h, range);
    const UICamera& c = *s.parts.uiCamera;
    EXPECT_NEAR(c.cam->halfWidth(), r.halfW, 1e-3f);
    EXPECT_NEAR(c.cam->halfHeight(), r.halfH, 1e-3f);
    EXPECT_NEAR(c.GetWidth(), 6.4f, 1e-4f);
    EXPECT_NEAR(c.GetHeight(), r.height, 1e-3f);
    EXPECT_EQ(s.Shown("CoverLeft"), r.sides);
    EXPECT_EQ(s.Shown("CoverAbove"), r.ends);
  }
}

// A window dragged to new sizes: the cameras, canvases and bars follow at the next frame, and each
// new size is one refit.
TEST(CCamera, RefitsWhenTheScreenChangesSizeAndTheBarsKeepTheirReach) {
  Screen s(1080, 1920);
  cp::ui::Canvas& designed = s.AddCanvas(false);
  int refits = 0;
  s.parts.uiCamera->onScreenSizeChanged.Add([&] { ++refits; });
  s.engine.Step();
  EXPECT_FALSE(s.Shown("CoverLeft"));

  s.Resize(3840, 720);  // far wider than the bars: they take the gap's width
  EXPECT_EQ(refits, 1);
  const float gap = (1280.0f * 3840.0f / 720.0f - 720.0f) / 2.0f;
  EXPECT_TRUE(s.Shown("CoverLeft"));
  EXPECT_NEAR(s.Width("CoverLeft"), gap, 0.1f);
  EXPECT_NEAR(s.Width("CoverRight"), gap, 0.1f);
  ExpectRect(designed.rect(), gap, 0.0f, 720.0f, 1280.0f);
  EXPECT_NEAR(s.parts.mainCamera->cam->halfWidth(), 6.4f * 3840.0f / 720.0f, 1e-3f);

  s.engine.Step();  // the same size: no refit
  EXPECT_EQ(refits, 1);

  s.Resize(900, 900);  // a narrower gap: the bars keep the portrait reach
  EXPECT_EQ(refits, 2);
  EXPECT_NEAR(s.Width("CoverLeft"), 800.0f, 0.01f);
  EXPECT_NEAR(s.Width("CoverRight"), 800.0f, 0.01f);
  EXPECT_NEAR(s.Height("CoverLeft"), 4000.0f, 0.01f);  // heights stay

  s.Resize(1080, 2520);  // taller than 9:19.5: bars above and below only
  EXPECT_FALSE(s.Shown("CoverLeft"));
  EXPECT_TRUE(s.Shown("CoverAbove"));
  EXPECT_TRUE(s.Shown("CoverBelow"));
  EXPECT_NEAR(s.Height("CoverAbove"), 400.0f, 0.01f);
  ExpectRect(designed.rect(), 0.0f, 60.0f, 720.0f, 1560.0f);

  const int before = refits;
  s.parts.uiCamera->Fit(0, 0);  // a window with no pixels (minimised): the last fit stays
  EXPECT_EQ(refits, before);
  EXPECT_NEAR(s.parts.uiCamera->virtualHeight, 1680.0f, 0.01f);
  EXPECT_NEAR(s.parts.uiCamera->GetHeight(), 7.8f, 1e-4f);
}

// A canvas on the object that survives scene loads follows the camera of each new scene.
TEST(CanvasRefiner, APersistentCanvasTakesUpTheCameraOfTheNextScene) {
  cp::Engine engine;
  for (int index : {0, 1})
    engine.scene().RegisterScene(index, "Scene" + std::to_string(index), [](cp::Scene& s) { AddScreenFitting(s, {}); });
  engine.input().SetScreenSize(900, 900);
  engine.scene().LoadSceneNow(0);
  cp::Object& keeper = engine.scene().CreateObject("Fader");
  keeper.DontDestroyOnLoad();
  keeper.Add<RectTransform>().Stretch();
  auto& canvas = keeper.Add<cp::ui::Canvas>();
  FitCanvas(keeper, true);
  engine.Step();
  ExpectRect(canvas.rect(), 0, 0, 1280, 1280);

  engine.scene().LoadScene(1);
  engine.Step();  // the load runs at the end of this frame
  engine.input().SetScreenSize(1080, 2520);
  engine.Step();
  ASSERT_NE(UICamera::instance, nullptr);
  EXPECT_EQ(canvas.worldCamera.get(), UICamera::instance->cam.get());
  ExpectRect(canvas.rect(), 0, 0, 720, 1680);
}

TEST(RefineCanvas, SizesRectanglesToTheDesignedAreaAndTheWholeScreen) {
  Screen s(900, 900);
  cp::Object& canvas = s.engine.scene().CreateObject("Canvas");
  canvas.Add<RectTransform>().Stretch();
  canvas.Add<cp::ui::Canvas>();
  FitCanvas(canvas, true);
  auto& area = s.engine.scene().CreateObject("Area", &canvas).Add<RectTransform>();
  auto& whole = s.engine.scene().CreateObject("Whole", &canvas).Add<RectTransform>();
  auto& refine = canvas.Add<RefineCanvas>();
  refine.canvases = {&area};
  refine.screensizeCanvases = {&whole};
  s.engine.Step();
  EXPECT_NEAR(area.size().x, 720.0f, 0.01f);
  EXPECT_NEAR(area.size().y, 1280.0f, 0.01f);
  EXPECT_NEAR(whole.size().x, 1280.0f, 0.01f);
  s.Resize(1080, 2520);
  EXPECT_NEAR(area.size().y, 1560.0f, 0.01f);
  EXPECT_NEAR(whole.size().y, 1680.0f, 0.01f);
}

TEST(LimitRectSize, KeepsTheRectangleInsideItsAspectRange) {
  const struct {
    bool landscape;
    int matchWidthHeight;
    float minW, maxW, minH, maxH;
    int screenW, screenH;
    float w, h;
  } rows[] = {
      {false, 0, 720, 720, 1280, 1560, 1080, 1920, 720.0f, 1280.0f},
      {false, 0, 720, 720, 1280, 1560, 900, 900, 405.0f, 720.0f},  // wider: shrinks to keep its shape
      {false, 0, 720, 720, 1280, 1560, 1080, 2520, 720.0f, 1560.0f},
      {false, 1, 720, 720, 1280, 1560, 1080, 1920, 720.0f, 1280.0f},
      {false, 1, 720, 720, 1280, 1560, 1080, 2520, 548.571f, 1188.571f},  // taller: shrinks
      {false, 1, 720, 720, 1280, 1560, 900, 900, 720.0f, 1280.0f},
      {true, 0, 1280, 1280, 720, 960, 1280, 720, 1280.0f, 720.0f},
      {true, 0, 1280, 1280, 720, 960, 2560, 1080, 960.0f, 540.0f},
      {true, 0, 1280, 1280, 720, 960, 1024, 1024, 1280.0f, 960.0f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.landscape ? "landscape " : "portrait ") << r.matchWidthHeight << " "
                                    << r.screenW << "x" << r.screenH);
    cp::Engine engine;
    engine.input().SetScreenSize(r.screenW, r.screenH);
    cp::Object& canvas = engine.scene().CreateObject("Canvas");
    canvas.Add<cp::ui::Canvas>();
    cp::Object& panel = engine.scene().CreateObject("Panel", &canvas);
    auto& rect = panel.Add<RectTransform>();
    auto& limit = panel.Add<LimitRectSize>();
    limit.landscape = r.landscape;
    limit.matchWidthHeight = r.matchWidthHeight;
    limit.minWidth = r.minW;
    limit.maxWidth = r.maxW;
    limit.minHeight = r.minH;
    limit.maxHeight = r.maxH;
    engine.Step();
    EXPECT_NEAR(limit.width, r.w, 0.01f);
    EXPECT_NEAR(limit.height, r.h, 0.01f);
    EXPECT_NEAR(rect.size().x, r.w, 0.01f);
    EXPECT_NEAR(rect.size().y, r.h, 0.01f);
  }
}

TEST(MarginObject, PinsToTheNamedEdgesOfTheVisibleAreaAndKeepsTheRest) {
  const struct {
    bool left, right, top, bottom;
    cp::Vec3 expected;
  } rows[] = {
      {true, false, false, false, {-3.1f, 2.0f, 3.0f}},  {false, true, false, false, {3.1f, 2.0f, 3.0f}},
      {false, false, true, false, {1.0f, 5.4f, 3.0f}},   {false, false, false, true, {1.0f, -5.4f, 3.0f}},
      {true, false, false, true, {-3.1f, -5.4f, 3.0f}},  {false, false, false, false, {1.0f, 2.0f, 3.0f}},
  };
  for (const auto& r : rows) {
    Screen s(900, 900);  // designed area 3.6 × 6.4 either side
    cp::Object& parent = s.engine.scene().CreateObject("Parent");
    parent.SetPosition({0.5f, 0.5f, 0.0f});
    cp::Object& o = s.engine.scene().CreateObject("Pinned", &parent);
    o.SetPosition({1.0f, 2.0f, 3.0f});
    auto& m = o.Add<MarginObject>();
    m.isMarginLeft = r.left;
    m.isMarginRight = r.right;
    m.isMarginTop = r.top;
    m.isMarginBottom = r.bottom;
    m.marginLeft = m.marginRight = 0.5f;
    m.marginTop = m.marginBottom = 1.0f;
    s.engine.Step();
    EXPECT_NEAR(o.position().x, r.expected.x, 1e-4f);
    EXPECT_NEAR(o.position().y, r.expected.y, 1e-4f);
    EXPECT_NEAR(o.position().z, r.expected.z, 1e-4f);
  }
}

TEST(GridTile, TilesFourQuadrantsAtWholeSpriteSizes) {
  cp::Engine engine;
  auto picture = std::make_shared<cp::Image>(100, 50, "tile");
  engine.scene().RegisterTemplate("Tile", [picture](cp::Object& root) {
    root.Add<RectTransform>().sizeDelta = {100.0f, 50.0f};
    root.Add<cp::ui::Image>(cp::Sprite::Of(picture));
    root.SetLocalScale({2.0f, 2.0f, 1.0f});  // copies are put back to scale 1
  });
  cp::Object& canvas = engine.scene().CreateObject("Canvas");
  canvas.Add<cp::ui::Canvas>();
  cp::Object& holder = engine.scene().CreateObject("Tiles", &canvas);
  holder.Add<RectTransform>().Stretch();
  auto& grid = canvas.Add<GridTile>();
  grid.tile = "Tile";
  grid.numRight = 2;
  grid.numTop = 3;
  grid.parentTransform = &holder;
  engine.Step();
  ASSERT_EQ(holder.children().size(), 24u);
  std::set<std::pair<int, int>> at;
  for (cp::Object* c : holder.children()) {
    const cp::Vec2 p = c->Get<RectTransform>()->localPosition();
    at.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
    EXPECT_EQ(c->localScale(), cp::Vec3(1.0f));
  }
  std::set<std::pair<int, int>> expected;
  for (int x : {50, 150})
    for (int y : {25, 75, 125})
      for (int sx : {1, -1})
        for (int sy : {1, -1}) expected.insert({sx * x, sy * y});
  EXPECT_EQ(at, expected);
}

TEST(CopyCamera, ShowsAsMuchAsItsTarget) {
  Screen s(900, 900);
  cp::Object& o = s.engine.scene().CreateObject("Effects Camera");
  auto& own = o.Add<cp::Camera>();
  auto& copy = o.Add<CopyCamera>();
  copy.target = s.parts.mainCamera->cam;
  s.engine.Step();
  EXPECT_NEAR(own.halfHeight(), 6.4f, 1e-4f);
  EXPECT_NEAR(own.halfWidth(), 6.4f, 1e-4f);
}

TEST(TallScreen, RatiosRoundToTwoDecimalsWithHalvesToEven) {
  const struct {
    int w, h, hundredths;
  } rows[] = {{1080, 2340, 217}, {1080, 2160, 200}, {1080, 1920, 178}, {1000, 2005, 200}, {1000, 2015, 202},
              {1000, 2025, 202}, {1000, 2035, 204}, {1280, 720, 56},   {0, 100, 0}};
  for (const auto& r : rows) EXPECT_EQ(ScreenRatioHundredths(r.w, r.h), r.hundredths) << r.w << "x" << r.h;
}

// The home screen's pieces without rectangles move their objects; the header and footer are
// checked on the level scene.
TEST(TallScreen, HomeScreenPiecesMoveFromRatioTwo) {
  const struct {
    int w, h;
    bool moved;
  } rows[] = {{1080, 1920, false}, {1000, 1994, false}, {1000, 1995, true} /* 1.995 rounds to 2.00 */,
              {1080, 2160, true}, {1080, 2340, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.w << "x" << r.h);
    cp::Engine engine;
    engine.input().SetScreenSize(r.w, r.h);
    cp::Object& bg = engine.scene().CreateObject("bg");
    bg.SetLocalScale({1.0f, 1.5f, 1.0f});
    bg.Add<homebg>();
    cp::Object& logo = engine.scene().CreateObject("logo");
    logo.SetLocalPosition({5.0f, 5.0f, 1.0f});
    logo.Add<logox>();
    cp::Object& play = engine.scene().CreateObject("play");
    auto& tile = play.Add<nuthome>();
    engine.Step();
    EXPECT_NEAR(bg.localScale().y, r.moved ? 1.7f : 1.5f, 1e-6f);
    EXPECT_EQ(bg.localScale().x, 1.0f);
    EXPECT_EQ(logo.localPosition(), r.moved ? cp::Vec3(0.0f, 420.0f, 0.0f) : cp::Vec3(5.0f, 5.0f, 1.0f));
    EXPECT_EQ(play.localPosition(), r.moved ? cp::Vec3(-191.0f, -460.0f, 0.0f) : cp::Vec3(0.0f));
    EXPECT_NEAR(tile.tile(), ScreenRatioHundredths(r.w, r.h) / 100.0f, 1e-6f);
  }
}

TEST(CameraSettings, TheGameFileNamesTheRangeAndFaultsNameTheField) {
  const CameraSettings game = LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets")).camera;
  EXPECT_FALSE(game.landscape);
  EXPECT_EQ(game.minWidth, 720.0f);
  EXPECT_EQ(game.maxWidth, 720.0f);
  EXPECT_EQ(game.minHeight, 1280.0f);
  EXPECT_EQ(game.maxHeight, 1560.0f);

  // The game's file with its camera section replaced (or taken out).
  nlohmann::json shipped;
  std::ifstream(CHAINPOP_SOURCE_DIR "/assets/settings.json") >> shipped;
  TempDir dir;
  const std::string path = dir / "settings.json";
  const auto write = [&](const std::string* camera) {
    nlohmann::json file = shipped;
    if (camera) file["camera"] = nlohmann::json::parse(*camera);
    else file.erase("camera");
    std::ofstream(path) << file.dump();
  };
  write(nullptr);  // without the section: the shipped range
  const CameraSettings defaults = LoadGameSettings(path).camera;
  EXPECT_EQ(defaults.minHeight, 1280.0f);
  EXPECT_EQ(defaults.maxHeight, 1560.0f);

  const std::string good = R"("landscape": false, "minWidth": 720, "maxWidth": 720)";
  const struct {
    std::string camera;
    const char* expected;
  } cases[] = {
      {"[]", "camera: expected an object"},
      {R"({"minWidth": 720, "maxWidth": 720, "minHeight": 1280, "maxHeight": 1560})", "camera.landscape: expected a value"},
      {R"({"landscape": 0, "minWidth": 720, "maxWidth": 720, "minHeight": 1280, "maxHeight": 1560})",
       "camera.landscape: expected true or false, found 0"},
      {"{" + good + R"(, "maxHeight": 1560})", "camera.minHeight: expected a value"},
      {"{" + good + R"(, "minHeight": "1280", "maxHeight": 1560})", "camera.minHeight: expected a number of virtual pixels from 1 to 100000, found \"1280\""},
      {"{" + good + R"(, "minHeight": 0, "maxHeight": 1560})", "camera.minHeight: expected a number of virtual pixels"},
      {"{" + good + R"(, "minHeight": 1280, "maxHeight": 1e9})", "camera.maxHeight: expected a number of virtual pixels"},
      {"{" + good + R"(, "minHeight": 1560, "maxHeight": 1280})", "camera.maxHeight: expected at least camera.minHeight (1560.0), found 1280.0"},
      {R"({"landscape": true, "minWidth": 1280, "maxWidth": 720, "minHeight": 720, "maxHeight": 720})", "camera.maxWidth: expected at least camera.minWidth"},
  };
  for (const auto& c : cases) {
    write(&c.camera);
    try {
      LoadGameSettings(path);
      ADD_FAILURE() << c.camera << ": loaded";
    } catch (const SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
