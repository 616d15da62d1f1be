// The screen fitting on the level scene: the header and footer places on tall screens, and on
// square and landscape windows the whole board, the cannon and the footer in view with the
// interface still answering the pointer where it is drawn.
#include <gtest/gtest.h>

#include "support/LevelFixture.h"
#include "chain/Bound.h"
#include "level/MonoUtils.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/fitting/CCamera.h"

namespace {

using testsupport::LevelGame;
using testsupport::LevelJson;
using cp::ui::RectTransform;

const std::string LEVEL = LevelJson(1, {"1 2 3 1 2 3 1 2 3"}, 10000, 0.2f, {60.0f});

// The level started on a screen of w × h pixels.
struct FittedLevel {
  FittedLevel(int w, int h) {
    g.engine.input().SetScreenSize(w, h);
    g.scene().LoadSceneNow(content::LEVEL_SCENE);
    g.engine.Step();
  }
  RectTransform& Rect(const char* name) { return *g.scene().Find(name)->Get<RectTransform>(); }
  // Where an interface element is drawn, in screen pixels.
  cp::Vec2 OnScreen(const char* name) {
    RectTransform& rt = Rect(name);
    const cp::Vec2 c = rt.Rect().center();
    const cp::ui::Canvas* canvas = nullptr;
    for (cp::Object* o = &rt.object(); o && !canvas; o = o->parent()) canvas = o->Get<cp::ui::Canvas>();
    const cp::Input& in = g.engine.input();
    const float k = static_cast<float>(in.screenWidth()) / canvas->ScreenVirtualSize(in.screenWidth(), in.screenHeight()).x;
    return {c.x * k, static_cast<float>(in.screenHeight()) - c.y * k};
  }
  LevelGame g{1, {{1, LEVEL}}};
};

// A press at a screen point in one frame, the release in the next.
class Press : public cp::InputSource {
 public:
  explicit Press(cp::Vec2 at) : at_(at) {}
  void Sample(cp::Input& input, const cp::Scene&) override {
    if (frame_ == 0) input.PointerDown(at_);
    if (frame_ == 1) input.PointerUp();
    ++frame_;
  }

 private:
  cp::Vec2 at_;
  int frame_ = 0;
};

TEST(LevelFitting, TallScreensMoveTheHeaderAndFooterOffTheEdges) {
  const struct {
    int w, h;
    float header, footer;  // their middles, from the designed area's middle
  } rows[] = {
      {1080, 1920, 570.0f, -574.0f},  // 9:16: at the edges (the header 70 below the top)
      {1080, 2160, 580.0f, -595.0f},  // r = 2
      {1080, 2340, 632.0f, -641.0f},  // r = 2.17
      {1080, 2520, 632.0f, -641.0f},  // beyond the range: the same places on the designed area
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.w << "x" << r.h);
    FittedLevel level(r.w, r.h);
    EXPECT_NEAR(level.Rect("TopBar").localPosition().y, r.header, 0.01f);
    EXPECT_NEAR(level.Rect("TopBar").localPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(level.Rect("FooterBar").localPosition().y, r.footer, 0.01f);
    // The rubies go with the header, under the score; nothing of the board shows below the footer.
    const cp::ui::RectF score = level.Rect("ScoreBox").Rect(), rubies = level.Rect("LevelRubies").Rect();
    EXPECT_LE(rubies.y + rubies.h, score.y);
    EXPECT_GT(rubies.y + rubies.h, score.y - 30.0f);
    EXPECT_LE(level.Rect("FooterSkirt").Rect().y, 0.0f);
    // Bonuses fly to the score display where it now stands.
    ASSERT_NE(MonoUtils::instance, nullptr);
    EXPECT_NEAR(MonoUtils::instance->scoreMoveTarget.x, -2.55f, 1e-3f);
    EXPECT_NEAR(MonoUtils::instance->scoreMoveTarget.y, r.header / 100.0f, 1e-3f);
  }
}

TEST(LevelFitting, SquareAndLandscapeWindowsShowTheWholeBoardCannonAndFooter) {
  for (const auto& [w, h] : {std::pair{900, 900}, std::pair{1280, 720}, std::pair{1536, 2048}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    FittedLevel level(w, h);
    const cp::Camera& cam = *level.g.scene().mainCamera();
    EXPECT_NEAR(cam.halfHeight(), 6.4f, 1e-4f);  // the board is 7.2 × 12.8
    EXPECT_GE(cam.halfWidth(), 3.6f);
    const cp::Vec3 cannon = level.g.scene().FindWithTag("Cannon")->position();
    EXPECT_LT(std::abs(cannon.x), UICamera::instance->GetWidth());
    EXPECT_LT(std::abs(cannon.y), 6.4f - 0.5f);
    // A missed shot ends where it goes under the bars, as soon as on a phone.
    auto* bound = level.g.scene().FindFirst<Bound>();
    ASSERT_NE(bound, nullptr);
    EXPECT_NEAR(bound->HalfExtents().x, 3.6f + bound->margin, 1e-4f);
    EXPECT_NEAR(bound->HalfExtents().y, 6.4f + bound->margin, 1e-4f);
    // The footer and header lie inside the screen and the designed area.
    const cp::ui::RectF screen{0, 0, UICamera::instance->virtualWidth, UICamera::instance->virtualHeight};
    for (const char* name : {"FooterBar", "TopBar"}) {
      const cp::ui::RectF r = level.Rect(name).Rect();
      EXPECT_TRUE(screen.Contains({r.x, r.y}) && screen.Contains({r.x + r.w, r.y + r.h})) << name;
      EXPECT_LE(r.w, 720.0f) << name;
    }
    // The pause button answers a press where it is drawn; the dim then covers the whole screen.
    Press press(level.OnScreen("PauseButton"));
    level.g.engine.SetInputSource(&press);
    level.g.engine.Step();
    level.g.engine.Step();
    EXPECT_EQ(level.g.open(), std::vector<std::string>{"Pause"});
    const cp::ui::RectF dim = level.Rect("DialogOverlay").Rect();
    EXPECT_NEAR(dim.w, screen.w, 0.1f);
    EXPECT_NEAR(dim.h, screen.h, 0.1f);
    level.g.engine.SetInputSource(nullptr);
  }
}

}  // namespace
