// The level map on the real engine: what each button shows for the stored progress, the scroll to
// the frontier, the layout of the top end on every screen shape, the rate prompt, the buttons'
// roads into the level scene and back, and stored values out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MapGame.h"
#include "content/MapScene.h"
#include "enemies/RubyIncrease.h"
#include "level/MainController.h"
#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shell/Toast.h"
#include "shell/fitting/CCamera.h"
#include "util/CommonConst.h"
#include "util/components/CButton.h"

namespace {

using maptest::MapGame;

constexpr int LEVELS = CommonConst::TOTAL_LEVELS;

float HalfView(MapGame&) { return UICamera::instance->GetHeight() * 100.0f; }
float MaxScroll(MapGame& g) { return g.map().content->size().y - 2.0f * HalfView(g); }

TEST(Map, AFreshInstallShowsLevelOneOpenWithTheEffectAndEveryOtherLevelLocked) {
  MapGame g;
  ASSERT_EQ(g.map().levelButtons->children().size(), static_cast<std::size_t>(LEVELS));
  for (int level = 1; level <= LEVELS; ++level) {
    LevelButton& b = g.button(level);
    EXPECT_EQ(b.level, level);
    EXPECT_EQ(g.active(level), level == 1) << level;
    EXPECT_EQ(b.object().Get<CButton>()->IsActive(), level == 1) << level;
    EXPECT_EQ(b.shownStars(), 0) << level;
    EXPECT_EQ(b.effect() != nullptr, level == 1) << level;
  }
  EXPECT_FLOAT_EQ(g.map().scrollY(), 0.0f);
  EXPECT_TRUE(g.open().empty());
  // A locked level cannot be clicked.
  EXPECT_FALSE(g.Click("MapLevel2"));
  EXPECT_EQ(g.scene().sceneIndex(), content::MAP_SCENE);
}

TEST(Map, LevelsBelowTheFrontierShowTheirStoredStars) {
  // Stored count -> stars shown (no stored count shows one; anything but 1..3 shows none).
  const std::pair<int, int> cases[] = {{-1, 1}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 0}};
  MapGame g([&] {
    LevelController::SetUnlockLevel(8);
    for (int k = 0; k < 6; ++k)
      if (cases[k].first >= 0) CPlayerPrefs::SetInt("num_star_level_" + std::to_string(k + 1), cases[k].first);
  });
  for (int k = 0; k < 6; ++k) EXPECT_EQ(g.button(k + 1).shownStars(), cases[k].second) << "stored " << cases[k].first;
  EXPECT_TRUE(g.active(7));
  EXPECT_EQ(g.button(7).shownStars(), 1);
  EXPECT_NE(g.button(8).effect(), nullptr);
  EXPECT_EQ(g.button(8).shownStars(), 0);
  EXPECT_FALSE(g.active(9));
  // The header counts the stars won, not the one a level without a count wears.
  cp::Object* total = g.scene().Find("MapStarsText");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->Get<cp::ui::Text>()->text, "6 / 600");
}

TEST(Map, TheFrontierSitsAtSixtyPercentOfHalfTheViewWithinTheMapsEnds) {
  for (int frontier : {1, 2, 50, 150, 200}) {
    MapGame g([frontier] { LevelController::SetUnlockLevel(frontier); });
    const float H = HalfView(g);
    const float y = g.button(frontier).object().Get<cp::ui::RectTransform>()->anchoredPosition.y;
    const float expected = std::clamp(y - 0.6f * H, 0.0f, MaxScroll(g));
    EXPECT_NEAR(g.map().scrollY(), expected, 0.01f) << frontier;
  }
  // Dragging the map scrolls it, within its ends.
  MapGame g([] { LevelController::SetUnlockLevel(50); });
  const float before = g.map().scrollY();
  g.map().Scroll(500.0f);
  EXPECT_NEAR(g.map().scrollY(), before + 500.0f, 0.01f);
  g.map().Scroll(-1e6f);
  EXPECT_FLOAT_EQ(g.map().scrollY(), 0.0f);
  g.map().Scroll(1e6f);
  EXPECT_NEAR(g.map().scrollY(), MaxScroll(g), 0.01f);
}

TEST(Map, AfterTheLastLevelEveryButtonHasStarsNoneTheEffectAndTheMapShowsTheEnd) {
  MapGame g([] {
    for (int level = 1; level <= LEVELS; ++level) CPlayerPrefs::SetInt("num_star_level_" + std::to_string(level), 1 + level % 3);
    LevelController::SetUnlockLevel(LEVELS + 1);
  });
  for (int level = 1; level <= LEVELS; ++level) {
    EXPECT_EQ(g.button(level).shownStars(), 1 + level % 3) << level;
    EXPECT_EQ(g.button(level).effect(), nullptr) << level;
    EXPECT_TRUE(g.active(level)) << level;
  }
  EXPECT_NEAR(g.map().scrollY(), MaxScroll(g), 0.01f);
}

TEST(Map, AStoredFrontierOutOfRangeIsShownInRangeAndKept) {
  struct Case {
    int stored;
    int shownFrontier;  // 201: every level won
  } cases[] = {{0, 1}, {-7, 1}, {5000, LEVELS + 1}};
  for (const Case& c : cases) {
    MapGame g([&] {
      LevelController::SetUnlockLevel(c.stored);
      LevelController::SetCurrentLevel(c.stored);
    });
    EXPECT_EQ(g.map().unlockLevel, c.shownFrontier) << c.stored;
    EXPECT_EQ(g.active(1), true);
    if (c.shownFrontier <= LEVELS) {
      EXPECT_NE(g.button(c.shownFrontier).effect(), nullptr) << c.stored;
    }
    EXPECT_EQ(LevelController::GetStoredUnlockLevel(), c.stored);
    EXPECT_EQ(LevelController::GetCurrentLevel(), std::clamp(c.stored, 1, LEVELS));
    EXPECT_EQ(LevelController::GetStoredCurrentLevel(), c.stored);
    if (c.stored >= 1) continue;
    // The level scene plays the nearest level in range.
    g.scene().LoadSceneNow(content::LEVEL_SCENE);
    g.engine.Step();
    ASSERT_NE(MainController::instance, nullptr);
    EXPECT_EQ(MainController::instance->level, 1);
    EXPECT_EQ(LevelController::GetStoredCurrentLevel(), c.stored);
  }
}

TEST(Map, TheBarsAreWholeAndTheFrontierShowsBetweenThemOnEveryShape) {
  const struct {
    int w, h;
  } screens[] = {{720, 1280}, {1080, 2340}, {1536, 2048}};
  // The map's two ends, where the scroll stops short of the frontier's place.
  for (int frontier : {1, LEVELS}) {
    MapGame g([frontier] { LevelController::SetUnlockLevel(frontier); });
    for (const auto& screen : screens) {
      g.engine.input().SetScreenSize(screen.w, screen.h);
      g.scene().LoadSceneNow(content::MAP_SCENE);
      g.engine.Step();
      g.engine.Step();
      const std::string where = std::to_string(frontier) + " on " + std::to_string(screen.w) + "x" + std::to_string(screen.h);
      const cp::ui::RectF area = g.scene().Find("MapBarsCanvas")->Get<cp::ui::Canvas>()->rect();
      auto rectOf = [&](const std::string& name) { return g.scene().Find(name)->Get<cp::ui::RectTransform>()->Rect(); };
      for (const char* name : {"MapHeader", "MapBack", "MapShop", "MapPlay"}) {
        const cp::ui::RectF r = rectOf(name);
        EXPECT_TRUE(area.Contains({r.x, r.y}) && area.Contains({r.x + r.w, r.y + r.h})) << name << " " << where;
      }
      const cp::ui::RectF header = rectOf("MapHeader"), footer = rectOf("MapPlay");
      const cp::ui::RectF button = rectOf("MapLevel" + std::to_string(frontier));
      EXPECT_GE(button.y, footer.y + footer.h) << where;
      EXPECT_LE(button.y + button.h, header.y) << where;
    }
  }
}

// An interface element's rectangle in screen pixels from the screen's bottom left: the map, its
// bars and the ads have canvases of their own.
cp::ui::RectF OnScreen(const cp::Object& o) {
  const cp::ui::RectF r = o.Get<cp::ui::RectTransform>()->Rect();
  const cp::Input& in = o.scene().input();
  float k = 1.0f;
  for (const cp::Object* p = &o; p; p = p->parent())
    if (const auto* canvas = p->Get<cp::ui::Canvas>()) {
      k = static_cast<float>(in.screenWidth()) / canvas->ScreenVirtualSize(in.screenWidth(), in.screenHeight()).x;
      break;
    }
  return {r.x * k, r.y * k, r.w * k, r.h * k};
}

bool Overlap(const cp::ui::RectF& a, const cp::ui::RectF& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(Map, NothingOverlapsAtTheTopOfTheMapOnEveryShape) {
  const struct {
    int w, h;
  } screens[] = {{720, 1280}, {1080, 2340}, {1536, 2048}, {2048, 1536}};
  constexpr int TOP_END = 190;
  constexpr float MARKER_BOB = 14.0f;  // virtual pixels the frontier's marker bobs up
  // A frontier at the top end, and every level won.
  for (int frontier : {199, LEVELS + 1}) {
    MapGame g([frontier] {
      LevelController::SetUnlockLevel(frontier);
      for (int level = 1; level < frontier; ++level) CPlayerPrefs::SetInt("num_star_level_" + std::to_string(level), 1 + level % 3);
      CPlayerPrefs::SetBool("rate_game", true);  // no dialog over the map
    });
    for (const auto& screen : screens) {
      g.engine.input().SetScreenSize(screen.w, screen.h);
      g.scene().LoadSceneNow(content::MAP_SCENE);
      g.engine.Step();
      g.map().Scroll(1e6f);
      g.engine.Step();
      const std::string where = "frontier " + std::to_string(frontier) + " on " + std::to_string(screen.w) + "x" + std::to_string(screen.h);
      auto named = [&](const std::string& name) {
        const cp::Object* o = g.scene().Find(name);
        EXPECT_NE(o, nullptr) << name << ", " << where;
        return o ? OnScreen(*o) : cp::ui::RectF{};
      };
      auto face = [&](int level) { return OnScreen(g.button(level).object()); };
      // What a button takes: its face and, on a level won, the row of stars over it.
      auto extent = [&](int level) {
        cp::ui::RectF r = face(level);
        if (const cp::Object* stars = g.button(level).stars; stars && stars->activeInHierarchy()) {
          const cp::ui::RectF s = OnScreen(*stars);
          r.h = std::max(r.y + r.h, s.y + s.h) - r.y;
        }
        return r;
      };
      // What no button and no part of the finale may run into.
      std::vector<std::pair<std::string, cp::ui::RectF>> bars;
      for (const char* name : {"MapHeader", "MapRubies", "MapVideo", "MapPlay"}) bars.emplace_back(name, named(name));
      std::vector<std::pair<std::string, cp::ui::RectF>> finale;
      for (const char* name : {"FinaleGlow", "FinaleStar", "FinaleText"}) finale.emplace_back(name, named(name));
      for (const auto& [part, r] : finale) {
        for (const auto& [bar, b] : bars) EXPECT_FALSE(Overlap(r, b)) << part << " and " << bar << ", " << where;
      }

      const cp::ui::RectF view = named("MapView");
      int inView = 0;
      for (int level = TOP_END; level <= LEVELS; ++level) {
        if (!Overlap(face(level), view)) continue;
        ++inView;
        for (const auto& [what, r] : bars) EXPECT_FALSE(Overlap(extent(level), r)) << level << " and " << what << ", " << where;
        for (const auto& [what, r] : finale) EXPECT_FALSE(Overlap(extent(level), r)) << level << " and " << what << ", " << where;
        if (level < LEVELS) {
          EXPECT_FALSE(Overlap(extent(level), face(level + 1))) << level << " and " << level + 1 << ", " << where;
        }
      }
      EXPECT_GE(inView, 3) << where;

      if (frontier <= LEVELS) {
        // The frontier's marker, as high as it bobs, clears the finale; and it stands at the same
        // place over whichever level is the frontier, over none of the top end reaching the next
        // level's button.
        const cp::Object* marker = nullptr;
        for (const cp::Object* o : g.button(frontier).effect()->children())
          if (o->name() == "Marker") marker = o;
        ASSERT_NE(marker, nullptr);
        cp::ui::RectF pin = OnScreen(*marker);
        pin.h += MARKER_BOB * pin.w / marker->Get<cp::ui::RectTransform>()->sizeDelta.x;
        for (const auto& [part, r] : finale) EXPECT_FALSE(Overlap(pin, r)) << "the marker and " << part << ", " << where;
        const cp::ui::RectF at = face(frontier);
        for (int level = TOP_END; level < LEVELS; ++level) {
          const cp::ui::RectF over = face(level);
          const cp::ui::RectF moved{pin.x - at.x + over.x, pin.y - at.y + over.y, pin.w, pin.h};
          EXPECT_FALSE(Overlap(moved, face(level + 1))) << "the marker over " << level << " and " << level + 1 << ", " << where;
        }
        continue;
      }
      // The ads at the bottom of the screen leave Play clear: the banner that comes with the shop,
      // the big banner that comes with the other dialogs.
      auto shown = [&](const std::string& ad) {
        // (The ads are loaded a second after the start.)
        for (int frame = 0; frame < 90 && !g.scene().Find(ad); ++frame) g.engine.Step();
        g.engine.Step();
        return named(ad);
      };
      ASSERT_TRUE(g.Click("MapShop")) << where;
      const cp::ui::RectF banner = shown("AdBanner");
      EXPECT_FALSE(Overlap(banner, named("MapPlay"))) << "the banner, " << where;
      DialogController::instance->ShowDialog(DialogType::Rate, DialogShow::REPLACE_CURRENT);
      const cp::ui::RectF bigBanner = shown("AdBigBanner");
      EXPECT_FALSE(Overlap(bigBanner, named("MapPlay"))) << "the big banner, " << where;
    }
  }
}

TEST(Map, TheRatePromptRule) {
  const double now = 1.8e9;
  struct Case {
    int frontier;
    bool rated;
    double refusedAgo;  // < 0: never refused
    bool asks;
  } cases[] = {
      {6, false, -1, true},     {10, false, -1, true},   {15, false, -1, true},   {200, false, -1, true},
      {5, false, -1, false},    {7, false, -1, false},   {8, false, -1, false},   {9, false, -1, false},
      {11, false, -1, false},   {16, false, -1, false},  {1, false, -1, false},
      {10, false, 1799, false}, {10, false, 1800, false}, {10, false, 1801, true},
      {10, true, -1, false},    {6, true, 1e6, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapController::ShouldAskRate(c.frontier, c.rated, now, c.refusedAgo < 0 ? 0.0 : now - c.refusedAgo), c.asks)
        << c.frontier << " rated " << c.rated << " refused " << c.refusedAgo << " s ago";
}

TEST(Map, TheRateDialogShowsOnEnteringAtTheFrontierTenUntilRefusedOrRated) {
  {
    MapGame g([] { LevelController::SetUnlockLevel(10); });
    EXPECT_EQ(g.open(), std::vector<std::string>{"Rate"});
    g.RunFor(0.5);
    ASSERT_TRUE(g.Click("RateNo"));
    g.RunFor(0.5);
    EXPECT_TRUE(g.open().empty());
    EXPECT_GT(Quillon::Utils::GetAskRateTime(), 0.0);
    // Entering the map again within the half hour: no prompt.
    g.scene().LoadSceneNow(content::MAP_SCENE);
    g.engine.Step();
    EXPECT_TRUE(g.open().empty());
  }
  MapGame rated([] {
    LevelController::SetUnlockLevel(15);
    CPlayerPrefs::SetBool("rate_game", true);
  });
  EXPECT_TRUE(rated.open().empty());
  MapGame other([] { LevelController::SetUnlockLevel(11); });
  EXPECT_TRUE(other.open().empty());
}

TEST(Map, ALevelButtonPlaysItsLevelThroughTheFaderAndSetsTheRubySwitch) {
  struct Case {
    int frontier;
    int click;
    bool ruby;
  } cases[] = {{1, 1, true}, {3, 1, false}};
  for (const Case& c : cases) {
    MapGame g([&] { LevelController::SetUnlockLevel(c.frontier); }, {1});
    EXPECT_FALSE(RubyIncrease::flag);  // cleared by the frontier button
    ASSERT_TRUE(g.Click("MapLevel" + std::to_string(c.click)));
    EXPECT_EQ(LevelController::GetCurrentLevel(), c.click);
    EXPECT_EQ(RubyIncrease::flag, c.ruby);
    EXPECT_EQ(g.scene().sceneIndex(), content::MAP_SCENE);  // fading out first
    g.RunFor(0.6);
    EXPECT_EQ(g.scene().sceneIndex(), content::LEVEL_SCENE);
    ASSERT_NE(MainController::instance, nullptr);
    EXPECT_EQ(MainController::instance->level, c.click);
  }
}

TEST(Map, AMissingLevelFileIsToldInAToastAndLeadsBackToTheMap) {
  MapGame g([] { LevelController::SetUnlockLevel(4); }, {1});
  ASSERT_TRUE(g.Click("MapLevel4"));
  g.RunFor(0.6);
  ASSERT_EQ(g.scene().sceneIndex(), content::LEVEL_SCENE);
  ASSERT_NE(Toast::instance, nullptr);
  EXPECT_NE(Toast::instance->shownMessage().find("Level_4.json"), std::string::npos) << Toast::instance->shownMessage();
  g.RunFor(4.0);
  EXPECT_EQ(g.scene().sceneIndex(), content::MAP_SCENE);
  EXPECT_EQ(LevelController::GetUnlockLevel(), 4);
}

// Plays one pointer step per frame.
class Finger : public cp::InputSource {
 public:
  std::vector<std::function<void(cp::Input&)>> steps;
  void Sample(cp::Input& input, const cp::Scene&) override {
    if (steps.empty()) return;
    steps.front()(input);
    steps.erase(steps.begin());
  }
};

TEST(Map, AFingerDragsTheMapAndAQuickReleaseFlingsIt) {
  MapGame g([] { LevelController::SetUnlockLevel(61); });  // no rate prompt over the map
  Finger finger;
  g.engine.SetInputSource(&finger);
  const float k = 720.0f / static_cast<float>(g.scene().input().screenWidth());  // virtual pixels per screen pixel
  const float start = g.map().scrollY();
  // Up the screen by 300 pixels, held still, released: the map follows the finger and stays.
  finger.steps = {[](cp::Input& in) { in.PointerDown({500.0f, 900.0f}); }, [](cp::Input& in) { in.PointerMove({500.0f, 800.0f}); },
                  [](cp::Input& in) { in.PointerMove({500.0f, 600.0f}); }, [](cp::Input&) {},
                  [](cp::Input& in) { in.PointerUp(); }};
  g.RunFor(0.5);
  EXPECT_NEAR(g.map().scrollY(), start - 300.0f * k, 0.5f);
  // Down the screen and let go while moving: it glides on and slows to a stop.
  const float dragged = g.map().scrollY();
  finger.steps = {[](cp::Input& in) { in.PointerDown({500.0f, 400.0f}); }, [](cp::Input& in) { in.PointerMove({500.0f, 440.0f}); },
                  [](cp::Input& in) { in.PointerMove({500.0f, 480.0f}); }, [](cp::Input& in) { in.PointerUp(); }};
  g.RunFor(0.2);
  const float released = g.map().scrollY();
  g.RunFor(3.0);
  EXPECT_GT(g.map().scrollY(), released + 100.0f);
  EXPECT_GT(released, dragged + 79.0f * k);
  // Neither drag played a level.
  EXPECT_EQ(g.scene().sceneIndex(), content::MAP_SCENE);
}

TEST(Map, TheHeaderButtonsOpenTheShopAndGoHome) {
  MapGame g;
  ASSERT_TRUE(g.Click("MapShop"));
  EXPECT_EQ(g.open(), std::vector<std::string>{"Shop"});
  g.RunFor(0.5);
  ASSERT_TRUE(g.Click("ShopClose"));
  g.RunFor(0.5);
  EXPECT_TRUE(g.open().empty());
  ASSERT_TRUE(g.Click("MapBack"));
  g.RunFor(0.6);
  EXPECT_EQ(g.scene().sceneIndex(), content::HOME_SCENE);
}

}  // namespace
