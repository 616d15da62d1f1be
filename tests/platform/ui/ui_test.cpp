// The interface toolkit on the real frame loop: layout, the raycast, pressing buttons and toggles
// with the pointer and by name, scroll views.
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace {

using cp::Vec2;

// Feeds one pointer event per frame.
struct Pointer : cp::InputSource {
  enum class Ev { None, Down, Up, Move } next = Ev::None;
  Vec2 at{0.0f};
  void Sample(cp::Input& in, const cp::Scene&) override {
    in.SetScreenSize(360, 640);  // half the canvas's virtual size: 1 screen px = 2 virtual px
    if (next == Ev::Down) in.PointerDown(at);
    if (next == Ev::Move) in.PointerMove(at);
    if (next == Ev::Up) in.PointerUp();
    next = Ev::None;
  }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetInputSource(&pointer);
    engine.input().SetScreenSize(360, 640);
    canvas = &engine.scene().CreateObject("Canvas");
    canvas->Add<cp::ui::Canvas>();
    // A 200 × 100 button centred at virtual (360, 640 + 300): screen (180, 170).
    cp::Object& o = engine.scene().CreateObject("PlayButton", canvas);
    o.Add<cp::ui::RectTransform>(Vec2(0.5f), Vec2(0.0f, 300.0f), Vec2(200.0f, 100.0f));
    o.Add<cp::ui::Image>();
    button = &o.Add<cp::ui::Button>();
    button->AddListener([this] { ++clicks; });
    // A label on it, which does not catch the pointer itself.
    cp::Object& label = engine.scene().CreateObject("Label", &o);
    label.Add<cp::ui::RectTransform>().Stretch();
    label.Add<cp::ui::Text>("Play", 30);
    engine.Step();
  }
  void Press(Vec2 at) {
    pointer.next = Pointer::Ev::Down;
    pointer.at = at;
    engine.Step();
  }
  void Release() {
    pointer.next = Pointer::Ev::Up;
    engine.Step();
  }

  cp::Engine engine;
  Pointer pointer;
  cp::Object* canvas = nullptr;
  cp::ui::Button* button = nullptr;
  int clicks = 0;
};

TEST_F(UiTest, RaycastHitsTheButtonAndMissesEmptySpace) {
  const cp::ui::RectF r = button->object().Get<cp::ui::RectTransform>()->Rect();
  EXPECT_FLOAT_EQ(r.x, 260.0f);
  EXPECT_FLOAT_EQ(r.y, 890.0f);
  cp::ui::Graphic* hit = cp::ui::RaycastAt(engine.scene(), {180.0f, 170.0f});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->object().name(), "PlayButton");  // through its label
  EXPECT_EQ(cp::ui::RaycastAt(engine.scene(), {180.0f, 400.0f}), nullptr);
  EXPECT_EQ(cp::ui::RaycastAt(engine.scene(), {232.0f, 170.0f}), nullptr);  // just right of it
  // An inactive element is not hit.
  button->object().SetActive(false);
  EXPECT_EQ(cp::ui::RaycastAt(engine.scene(), {180.0f, 170.0f}), nullptr);
}

TEST_F(UiTest, PointerOverAnyFollowsThePointer) {
  pointer.next = Pointer::Ev::Move;
  pointer.at = {180.0f, 170.0f};
  engine.Step();
  EXPECT_TRUE(cp::ui::IsPointerOverAny(engine.scene()));
  pointer.next = Pointer::Ev::Move;
  pointer.at = {20.0f, 600.0f};
  engine.Step();
  EXPECT_FALSE(cp::ui::IsPointerOverAny(engine.scene()));
}

TEST_F(UiTest, PressAndReleaseOverTheButtonClicksOnce) {
  Press({180.0f, 170.0f});
  EXPECT_TRUE(button->pressed());
  EXPECT_EQ(clicks, 0);
  Release();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->pressed());

  // Released elsewhere: no click.
  Press({180.0f, 170.0f});
  pointer.next = Pointer::Ev::Move;
  pointer.at = {20.0f, 600.0f};
  engine.Step();
  Release();
  EXPECT_EQ(clicks, 1);

  // Pressed on empty space and released over the button: no click either.
  Press({20.0f, 600.0f});
  pointer.next = Pointer::Ev::Move;
  pointer.at = {180.0f, 170.0f};
  engine.Step();
  Release();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, DisabledButtonsIgnoreThePointerAndScripts) {
  button->interactable = false;
  Press({180.0f, 170.0f});
  Release();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(cp::ui::ClickNamed(engine.scene(), "PlayButton"));
  button->interactable = true;
  EXPECT_TRUE(cp::ui::ClickNamed(engine.scene(), "PlayButton"));
  EXPECT_FALSE(cp::ui::ClickNamed(engine.scene(), "NoSuchButton"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, EveryClickRunsTheSharedHookFirst) {
  std::vector<std::string> order;
  cp::ui::Button::beforeAnyClick = [&order](cp::ui::Button& b) { order.push_back("sound:" + b.object().name()); };
  button->AddListener([&order] { order.push_back("listener"); });
  EXPECT_TRUE(button->Click());
  cp::ui::Button::beforeAnyClick = nullptr;
  EXPECT_EQ(order, (std::vector<std::string>{"sound:PlayButton", "listener"}));
}

TEST_F(UiTest, ToggleFlipsAndShowsItsGraphic) {
  cp::Object& t = engine.scene().CreateObject("MusicToggle", canvas);
  t.Add<cp::ui::RectTransform>(Vec2(0.5f), Vec2(0.0f, -300.0f), Vec2(80.0f, 80.0f));
  t.Add<cp::ui::Image>();
  cp::Object& check = engine.scene().CreateObject("Check", &t);
  check.Add<cp::ui::RectTransform>().Stretch();
  check.Add<cp::ui::Image>().raycastTarget = false;
  auto& toggle = t.Add<cp::ui::Toggle>();
  toggle.graphic = &check;
  std::vector<bool> heard;
  toggle.onValueChanged.push_back([&heard](bool on) { heard.push_back(on); });
  engine.Step();
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.activeSelf());
  // Screen point of virtual (360, 340): (180, 470).
  Press({180.0f, 470.0f});
  Release();
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(check.activeSelf());
  toggle.SetIsOn(true, false);
  EXPECT_TRUE(check.activeSelf());
  EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST_F(UiTest, ScrollViewDragsItsContentAndClipsTheRaycast) {
  // A 400 × 200 viewport at the bottom middle over a 1200-wide content row.
  cp::Object& view = engine.scene().CreateObject("Scroll", canvas);
  view.Add<cp::ui::RectTransform>(Vec2(0.5f, 0.0f), Vec2(0.0f, 150.0f), Vec2(400.0f, 200.0f));
  view.Add<cp::ui::Image>();
  auto& scroll = view.Add<cp::ui::ScrollRect>();
  scroll.horizontal = true;
  scroll.vertical = false;
  cp::Object& content = engine.scene().CreateObject("Content", &view);
  auto& contentRt = content.Add<cp::ui::RectTransform>();
  contentRt.anchorMin = contentRt.anchorMax = {0.0f, 0.5f};
  contentRt.pivot = {0.0f, 0.5f};
  contentRt.sizeDelta = {1200.0f, 200.0f};
  scroll.content = &contentRt;
  // An item far right in the content, outside the viewport for now.
  cp::Object& item = engine.scene().CreateObject("Item", &content);
  item.Add<cp::ui::RectTransform>(Vec2(0.0f, 0.5f), Vec2(1000.0f, 0.0f), Vec2(100.0f, 100.0f));
  item.Add<cp::ui::Image>();
  engine.Step();
  EXPECT_NEAR(scroll.normalizedPosition().x, 0.0f, 1e-4f);
  // Item centre: virtual (160 + 1000, 150) -> screen (580, 565): off the viewport, clipped.
  EXPECT_EQ(cp::ui::RaycastAt(engine.scene(), {180.0f, 565.0f})->object().name(), "Scroll");

  // Drag left by 200 screen px (400 virtual) in small steps.
  Press({260.0f, 565.0f});
  for (int i = 1; i <= 10; ++i) {
    pointer.next = Pointer::Ev::Move;
    pointer.at = {260.0f - 20.0f * static_cast<float>(i), 565.0f};
    engine.Step();
  }
  EXPECT_TRUE(scroll.dragging());
  // The whole travel counts, also the part before it became a drag: 400 of the 800 it can go.
  EXPECT_NEAR(scroll.normalizedPosition().x, 0.5f, 1e-3f);
  Release();
  EXPECT_FALSE(scroll.dragging());
  // Let go while moving, it coasts on and slows down.
  const float released = scroll.normalizedPosition().x;
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_GT(scroll.normalizedPosition().x, released + 0.1f);
  EXPECT_LE(scroll.normalizedPosition().x, 1.0f);
  scroll.SetNormalizedPosition({1.0f, 0.0f});
  engine.Step();
  // Now the item shows at the viewport's right: virtual x 1160 - 800 = 360.
  cp::ui::Graphic* hit = cp::ui::RaycastAt(engine.scene(), {180.0f, 565.0f});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->object().name(), "Item");
}

TEST(UiImage, FilledImagesDrawOnlyTheirAmount) {
  cp::Engine engine;
  engine.input().SetScreenSize(720, 1280);
  cp::Object& canvas = engine.scene().CreateObject("Canvas");
  canvas.Add<cp::ui::Canvas>();
  cp::Object& bar = engine.scene().CreateObject("Bar", &canvas);
  bar.Add<cp::ui::RectTransform>(Vec2(0.5f), Vec2(0.0f), Vec2(400.0f, 40.0f));
  auto& img = bar.Add<cp::ui::Image>();
  img.type = cp::ui::Image::Type::Filled;
  img.fillAmount = 0.25f;
  engine.Step();
  cp::DrawList list;
  canvas.Get<cp::ui::Canvas>()->EmitOverlay(list, 720, 1280);
  ASSERT_EQ(list.quadCount(), 1u);
  float minX = 1e9f, maxX = -1e9f;
  for (const auto& v : list.vertices()) minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
  EXPECT_NEAR(minX, 160.0f, 0.01f);
  EXPECT_NEAR(maxX, 260.0f, 0.01f);
}

}  // namespace
