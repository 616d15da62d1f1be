// Drawing a small fixed scene offscreen with SDL's software renderer and reading pixels back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/render/MeshRenderer.h"
#include "platform/render/PixelFrames.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace {

using cp::Color;
using cp::Vec3;

constexpr int W = 200, H = 200;  // one world unit = 100 pixels with the camera below

std::shared_ptr<cp::Image> Solid(int w, int h, std::uint32_t rgba) {
  auto img = std::make_shared<cp::Image>(w, h, "solid");
  const Color c = Color::Hex(rgba);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img->at(x, y) = cp::Image::Pack(Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b), Color::Byte(c.a));
  return img;
}

// Left half red, right half blue: shows which way a picture was turned.
std::shared_ptr<cp::Image> Halves(int size) {
  auto img = std::make_shared<cp::Image>(size, size, "halves");
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) img->at(x, y) = x < size / 2 ? cp::Image::Pack(255, 0, 0, 255) : cp::Image::Pack(0, 0, 255, 255);
  return img;
}

// A disc of one colour with a clear outside.
std::shared_ptr<cp::Image> Disc(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto img = std::make_shared<cp::Image>(size, size, "disc");
  const float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
      img->at(x, y) = dx * dx + dy * dy <= half * half ? cp::Image::Pack(r, g, b, 255) : cp::Image::Pack(0, 0, 0, 0);
    }
  return img;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    device = cp::OffscreenDevice::Create(W, H);
    ASSERT_TRUE(device);
    engine.input().SetScreenSize(W, H);
    cp::Object& cam = engine.scene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.Add<cp::Camera>();
    camera.FitWidth(1.0f);
    camera.background = Color::Hex(0x000000FF);
  }
  void Draw() {
    engine.Step();
    cp::SceneRenderer renderer(*device);
    renderer.Render(engine.scene());
  }
  // World point to pixel (y down), the way the camera above maps it.
  static int Px(float x) { return static_cast<int>(x * 100.0f + 100.0f); }
  static int Py(float y) { return static_cast<int>(100.0f - y * 100.0f); }
  std::uint32_t At(float x, float y) const { return device->PixelAt(Px(x), Py(y)); }

  cp::Engine engine;
  std::unique_ptr<cp::OffscreenDevice> device;
};

std::uint8_t R(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 24); }
std::uint8_t G(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 16); }
std::uint8_t B(std::uint32_t p) { return static_cast<std::uint8_t>(p >> 8); }

TEST_F(RenderTest, SpritesLandWhereTheCameraPutsThemAndNearerOnesCover) {
  // A green square 0.4 wide at (-0.5, 0.5); a red one at the centre, with a blue one in front of
  // it (lower z) that covers its right part.
  auto& s = engine.scene();
  cp::Object& green = s.CreateObject("green");
  green.SetPosition({-0.5f, 0.5f, 0.0f});
  green.Add<cp::SpriteRenderer>(cp::Sprite::Of(Solid(40, 40, 0x00FF00FF), 100.0f));
  cp::Object& red = s.CreateObject("red");
  red.SetPosition({0.0f, 0.0f, 1.0f});
  red.Add<cp::SpriteRenderer>(cp::Sprite::Of(Solid(40, 40, 0xFF0000FF), 100.0f));
  cp::Object& blue = s.CreateObject("blue");
  blue.SetPosition({0.15f, 0.0f, 0.0f});
  blue.Add<cp::SpriteRenderer>(cp::Sprite::Of(Solid(20, 40, 0x0000FFFF), 100.0f));
  // A half-transparent white square over the background at the bottom right.
  cp::Object& glass = s.CreateObject("glass");
  glass.SetPosition({0.5f, -0.5f, 0.0f});
  glass.Add<cp::SpriteRenderer>(cp::Sprite::Of(Solid(20, 20, 0xFFFFFFFF), 100.0f)).color = Color::White().WithAlpha(0.5f);
  Draw();

  EXPECT_EQ(At(-0.5f, 0.5f), 0x00FF00FFu);
  EXPECT_EQ(At(-0.75f, 0.5f), 0x000000FFu);  // just outside the green square
  EXPECT_EQ(At(-0.1f, 0.0f), 0xFF0000FFu);
  EXPECT_EQ(At(0.15f, 0.0f), 0x0000FFFFu);  // the nearer blue one is on top
  EXPECT_EQ(At(0.0f, -0.5f), 0x000000FFu);
  const std::uint32_t g = At(0.5f, -0.5f);
  EXPECT_NEAR(R(g), 128, 3);
  EXPECT_NEAR(G(g), 128, 3);
}

// The clear is left out under an opaque backdrop over the whole screen; whatever does not cover
// it all (a see-through corner, a faded or shifted backdrop) must not leave the last frame behind.
TEST_F(RenderTest, ClearIsLeftOutOnlyUnderAnOpaqueBackdropOverTheWholeScreen) {
  auto full = Solid(W, H, 0x3060A0FF);
  auto holed = Solid(W, H, 0x3060A0FF);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) holed->at(x, y) = cp::Image::Pack(0, 0, 0, 0);
  cp::Object& o = engine.scene().CreateObject("backdrop");
  auto& r = o.Add<cp::SpriteRenderer>(cp::Sprite::Of(full, 100.0f));
  Draw();
  EXPECT_EQ(device->PixelAt(5, 5), 0x3060A0FFu);
  EXPECT_EQ(device->PixelAt(195, 195), 0x3060A0FFu);

  r.sprite = cp::Sprite::Of(holed, 100.0f);
  Draw();
  EXPECT_EQ(device->PixelAt(5, 5), 0x000000FFu);
  EXPECT_EQ(device->PixelAt(100, 100), 0x3060A0FFu);

  r.sprite = cp::Sprite::Of(full, 100.0f);
  r.color = Color::White().WithAlpha(0.5f);
  Draw();
  EXPECT_NEAR(B(device->PixelAt(100, 100)), 0xA0 / 2, 2);

  r.color = Color::White();
  o.SetPosition({0.5f, 0.0f, 0.0f});
  Draw();
  EXPECT_EQ(device->PixelAt(20, 100), 0x000000FFu);
  EXPECT_EQ(device->PixelAt(150, 100), 0x3060A0FFu);
}

TEST_F(RenderTest, TurnedSpriteShowsItsLeftHalfBelow) {
  cp::Object& o = engine.scene().CreateObject("halves");
  o.Add<cp::SpriteRenderer>(cp::Sprite::Of(Halves(60), 100.0f));
  o.SetAngleZ(90.0f);  // counter-clockwise: the left half turns downwards
  Draw();
  EXPECT_EQ(R(At(0.0f, -0.2f)), 255);
  EXPECT_EQ(B(At(0.0f, 0.2f)), 255);
  EXPECT_EQ(At(0.2f, 0.0f) & 0xFFFFFF00u, At(-0.2f, 0.0f) & 0xFFFFFF00u);  // the seam runs across now
}

TEST_F(RenderTest, RolledBallShowsItsMarksWhereThePolesFaceTheCamera) {
  cp::Material m;
  m.name = "test ball";
  m.body = cp::Sprite::Of(Disc(64, 0x20, 0x80, 0xFF), 100.0f);
  m.mark = cp::Sprite::Of(Disc(16, 255, 255, 255), 100.0f);
  m.markTint = Color::Hex(0xFF0000FF);
  m.markSize = 0.3f;
  cp::Object& ball = engine.scene().CreateObject("ball");
  ball.SetPosition({-0.4f, 0.3f, 0.0f});
  auto& mesh = ball.Add<cp::MeshRenderer>(m);
  mesh.radius = 0.3f;
  // Rolled 45° about y: the pole that faced the camera moved left, the +x pole came round on the
  // right, each at 0.707 × 0.93 of the radius from the centre.
  ball.SetRotation(glm::angleAxis(45.0f * cp::DEG2RAD, Vec3(0, 1, 0)));
  Draw();
  const float off = 0.3f * 0.93f * 0.7071f;
  const std::uint32_t centre = At(-0.4f, 0.3f), left = At(-0.4f - off, 0.3f), right = At(-0.4f + off, 0.3f);
  EXPECT_EQ(B(centre), 255);  // the body's colour between the marks
  EXPECT_EQ(R(centre), 0x20);
  EXPECT_GT(R(left), 200);  // marks are red over the blue body
  EXPECT_LT(B(left), 60);
  EXPECT_GT(R(right), 200);
  EXPECT_EQ(At(-0.4f, 0.3f + 0.36f), 0x000000FFu);  // outside the ball
  EXPECT_EQ(At(0.4f, 0.3f), 0x000000FFu);           // and nowhere else
}

// Offscreen, untinted upright pictures at their own size are copied straight onto the target and
// everything else goes through SDL's renderer: the two must keep the list's order and its clips.
TEST_F(RenderTest, StraightCopiesKeepTheOrderAndTheClipOfTheList) {
  const auto blue = Solid(40, 40, 0x0000FFFF);
  const auto white = Solid(40, 40, 0xFFFFFFFF);
  const auto halfWhite = Solid(20, 20, 0xFFFFFF80);
  cp::DrawList list;
  list.Fill(0, 0, W, H, Color::Hex(0xFF0000FF));                         // renderer
  list.SetClip(cp::IntRect{0, 0, 30, H});
  list.Rect(blue.get(), 10, 10, 40, 40, {0, 0, 40, 40}, Color::White());  // straight, clipped at x 30
  list.SetClip(std::nullopt);
  const cp::Vec2 diamond[4] = {{30, 60}, {50, 80}, {30, 100}, {10, 80}};
  list.Quad(white.get(), diamond, {0, 0, 40, 40}, Color::Hex(0x00FF00FF));  // renderer, tinted green
  list.Rect(blue.get(), 100, 100, 40, 40, {0, 0, 40, 40}, Color::White());  // the same picture, straight
  list.Rect(halfWhite.get(), 25, 70, 20, 20, {0, 0, 20, 20}, Color::White());  // straight, blended over it
  device->Clear(Color::Black());
  device->Submit(list);

  EXPECT_EQ(device->PixelAt(15, 15), 0x0000FFFFu);
  EXPECT_EQ(device->PixelAt(35, 15), 0xFF0000FFu);  // outside the clip
  EXPECT_EQ(device->PixelAt(110, 110), 0x0000FFFFu);
  EXPECT_EQ(device->PixelAt(20, 80), 0x00FF00FFu);   // the tinted diamond
  const std::uint32_t mixed = device->PixelAt(30, 80);  // half white over it
  EXPECT_NEAR(R(mixed), 128, 3);
  EXPECT_NEAR(G(mixed), 255, 1);
  EXPECT_NEAR(B(mixed), 128, 3);
  EXPECT_EQ(device->PixelAt(150, 150), 0xFF0000FFu);
}

TEST_F(RenderTest, FramesBatchQuadsOfOnePictureIntoOneCall) {
  const auto img = Solid(8, 8, 0xFFFFFFFF);
  for (int i = 0; i < 20; ++i) {
    cp::Object& o = engine.scene().CreateObject("q");
    o.SetPosition({-0.9f + 0.09f * static_cast<float>(i), 0.0f, 0.0f});
    o.SetAngleZ(static_cast<float>(i) * 17.0f);
    o.Add<cp::SpriteRenderer>(cp::Sprite::Of(img, 100.0f));
  }
  Draw();
  cp::DrawList list;
  cp::SceneRenderer::BuildFrame(engine.scene(), W, H, list);
  EXPECT_EQ(list.quadCount(), 20u);
  EXPECT_EQ(list.batches().size(), 1u);
}

TEST_F(RenderTest, InterfaceTextIsDrawnInItsRectangleOnTopOfTheWorld) {
  if (!cp::text::Available(cp::FontStyle::Bold)) GTEST_SKIP() << "no DejaVu fonts on this machine";
  cp::Object& world = engine.scene().CreateObject("world");
  world.Add<cp::SpriteRenderer>(cp::Sprite::Of(Solid(200, 200, 0x0000FFFF), 100.0f));
  cp::Object& canvas = engine.scene().CreateObject("Canvas");
  canvas.Add<cp::ui::Canvas>().referenceWidth = 200.0f;
  cp::Object& label = engine.scene().CreateObject("Label", &canvas);
  label.Add<cp::ui::RectTransform>(cp::Vec2(0.5f, 0.75f), cp::Vec2(0.0f), cp::Vec2(180.0f, 40.0f));
  label.Add<cp::ui::Text>("HELLO", 32, Color::Hex(0xFFFF00FF));
  Draw();
  // Yellow glyph pixels in the label's band (y 30..70 from the top), none below it.
  int yellowInside = 0, yellowOutside = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const std::uint32_t p = device->PixelAt(x, y);
      const bool yellow = R(p) > 200 && G(p) > 200 && B(p) < 80;
      (y >= 25 && y <= 75 ? yellowInside : yellowOutside) += yellow ? 1 : 0;
    }
  EXPECT_GT(yellowInside, 150);
  EXPECT_EQ(yellowOutside, 0);
  EXPECT_EQ(device->PixelAt(100, 150), 0x0000FFFFu);  // the world shows below the text

  const auto picture = cp::text::Render("HELLO", {cp::FontStyle::Bold, 32, 2});
  ASSERT_TRUE(picture);
  const cp::Vec2 plain = cp::text::Measure("HELLO", cp::FontStyle::Bold, 32);
  EXPECT_EQ(picture->width(), static_cast<int>(plain.x) + 4);  // outlined pictures are 2 px larger each side
  EXPECT_EQ(cp::text::Render("", {}), nullptr);
}

TEST_F(RenderTest, SlicedPicturesLeaveNoGapBetweenTheirPartsWhereverTheyStand) {
  cp::Object& world = engine.scene().CreateObject("world");
  world.Add<cp::SpriteRenderer>(cp::Sprite::Of(Solid(200, 200, 0x0000FFFF), 100.0f));
  cp::Object& canvas = engine.scene().CreateObject("Canvas");
  canvas.Add<cp::ui::Canvas>().referenceWidth = 200.0f;
  cp::Sprite sliced = cp::Sprite::Of(Solid(24, 24, 0x00FF00FF), 100.0f);
  for (int& b : sliced.border) b = 8;
  // Whole and half pixels, the size odd or even: the corners may be plain copies, the rest stretched.
  const struct {
    float x, y, w, h;
  } cases[] = {{0.0f, 0.0f, 100.0f, 40.0f}, {0.5f, 0.5f, 107.5f, 50.0f}, {0.25f, -0.5f, 101.0f, 41.0f}, {-0.5f, 0.75f, 60.5f, 31.5f}};
  cp::Object& box = engine.scene().CreateObject("Box", &canvas);
  auto& rect = box.Add<cp::ui::RectTransform>(cp::Vec2(0.5f), cp::Vec2(0.0f), cp::Vec2(100.0f));
  box.Add<cp::ui::Image>(sliced).type = cp::ui::Image::Type::Sliced;
  for (const auto& c : cases) {
    rect.anchoredPosition = {c.x, c.y};
    rect.sizeDelta = {c.w, c.h};
    Draw();
    // Every pixel well inside the rectangle is the picture's, none the world's blue beneath.
    int blue = 0;
    const int x0 = static_cast<int>(100.0f + c.x - c.w * 0.5f) + 2, x1 = static_cast<int>(100.0f + c.x + c.w * 0.5f) - 2;
    const int y0 = static_cast<int>(100.0f - c.y - c.h * 0.5f) + 2, y1 = static_cast<int>(100.0f - c.y + c.h * 0.5f) - 2;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) blue += B(device->PixelAt(x, y)) > 100 ? 1 : 0;
    EXPECT_EQ(blue, 0) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST(PixelFrames, ResizedAndSqueezedCopiesKeepColourAndShape) {
  const auto red = Solid(64, 64, 0xFF000080);
  const cp::Image* half = cp::frames::Resized(*red, {0, 0, 64, 64}, 32, 20);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->width(), 32);
  EXPECT_EQ(half->height(), 20);
  std::uint8_t r, g, b, a;
  cp::Image::Unpack(half->at(10, 10), r, g, b, a);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_NEAR(a, 128, 1);
  EXPECT_EQ(cp::frames::Resized(*red, {0, 0, 64, 64}, 32, 20), half);  // cached
  EXPECT_EQ(cp::frames::Resized(*red, {0, 0, 64, 64}, 0, 20), nullptr);

  // A disc squeezed to half its width across the x axis, then turned a quarter: tall becomes wide.
  const auto disc = Disc(32, 255, 255, 255);
  auto alphaAt = [](const cp::Image* img, int x, int y) {
    std::uint8_t cr, cg, cb, ca;
    cp::Image::Unpack(img->at(x, y), cr, cg, cb, ca);
    return ca;
  };
  const cp::Image* upright = cp::frames::Squeezed(*disc, {0, 0, 32, 32}, 20, 0.5f, 0.0f);
  ASSERT_NE(upright, nullptr);
  EXPECT_GT(alphaAt(upright, 10, 2), 200);  // full height
  EXPECT_EQ(alphaAt(upright, 1, 10), 0);    // half width
  const cp::Image* turned = cp::frames::Squeezed(*disc, {0, 0, 32, 32}, 20, 0.5f, 90.0f);
  EXPECT_GT(alphaAt(turned, 2, 10), 200);
  EXPECT_EQ(alphaAt(turned, 10, 1), 0);
  // Half a turn looks the same (marks are symmetric) and shares the frame.
  EXPECT_EQ(cp::frames::Squeezed(*disc, {0, 0, 32, 32}, 20, 0.5f, 270.0f), turned);
}

TEST_F(RenderTest, ScreenshotIsAReadablePng) {
  cp::Object& o = engine.scene().CreateObject("red");
  o.Add<cp::SpriteRenderer>(cp::Sprite::Of(Solid(40, 40, 0xFF0000FF), 100.0f));
  Draw();
  const std::string path = testing::TempDir() + "/render_test_shot.png";
  std::string error;
  ASSERT_TRUE(device->SavePng(path, error)) << error;
  EXPECT_FALSE(device->SavePng("/nonexistent-folder/x.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace

// For the software renderer stretched interface pictures are swapped for copies at their drawn
// size; turned quads, triangles and clips come through as they were.
TEST(DrawList, AppendExactRedrawsOnlyStretchedUprightPicturesAtTheirSize) {
  const auto img = Solid(4, 4, 0xFF8000FF);
  cp::DrawList ui;
  ui.SetClip(cp::IntRect{0, 0, 100, 100});
  ui.Rect(img.get(), 10.4f, 20.0f, 40.0f, 30.0f, {0, 0, 2, 2}, Color::White());  // stretched
  ui.Rect(img.get(), 60.0f, 20.0f, 4.0f, 4.0f, {0, 0, 4, 4}, Color::White());    // native size
  const cp::Vec2 turned[4] = {{10, 0}, {20, 10}, {10, 20}, {0, 10}};
  ui.Quad(img.get(), turned, {0, 0, 4, 4}, Color::White());
  ui.SetClip(std::nullopt);
  ui.Triangles(nullptr, {{0, 0, 0, 0, 1, 2, 3, 255}, {5, 0, 0, 0, 1, 2, 3, 255}, {0, 5, 0, 0, 1, 2, 3, 255}});

  cp::DrawList out;
  out.AppendExact(ui);
  ASSERT_EQ(out.batches().size(), 3u);
  const auto& b = out.batches();
  ASSERT_NE(b[0].image, img.get());
  EXPECT_EQ(b[0].image->width(), 40);
  EXPECT_EQ(b[0].image->height(), 30);
  EXPECT_EQ(b[0].image->at(20, 15), img->at(0, 0));
  EXPECT_EQ(out.vertices()[0].x, 10.0f);  // on a whole pixel
  EXPECT_EQ(b[0].clip, (cp::IntRect{0, 0, 100, 100}));
  EXPECT_EQ(b[1].image, img.get());  // the native-size and turned quads share the original
  EXPECT_EQ(b[1].indexCount, 12u);
  EXPECT_EQ(b[2].image, nullptr);
  EXPECT_FALSE(b[2].clip.has_value());
  EXPECT_EQ(out.vertices()[8].x, 10.0f);  // the turned quad's corners are kept
  EXPECT_EQ(out.vertices()[9].y, 10.0f);
  EXPECT_EQ(out.indices().size(), 6u * 3u + 3u);
}

TEST(DrawList, QuadsWhollyOutsideTheTargetOrTheClipAreLeftOut) {
  const auto a = Solid(4, 4, 0xFF0000FF), b = Solid(4, 4, 0x00FF00FF);
  cp::DrawList list;
  list.SetTarget(100, 100);
  list.Rect(a.get(), 10, 10, 20, 20, {0, 0, 4, 4}, Color::White());   // inside
  list.Rect(b.get(), 100, 10, 20, 20, {0, 0, 4, 4}, Color::White());  // touches the right edge only
  list.Rect(b.get(), 10, -20, 20, 20, {0, 0, 4, 4}, Color::White());  // touches the top edge only
  list.Rect(a.get(), 95, 95, 20, 20, {0, 0, 4, 4}, Color::White());   // a corner shows
  list.SetClip(cp::IntRect{0, 0, 50, 50});
  list.Rect(b.get(), 60, 10, 20, 20, {0, 0, 4, 4}, Color::White());   // on the target, outside the clip
  const cp::Vec2 turned[4] = {{-10, 50}, {5, 35}, {20, 50}, {5, 65}};  // turned, reaching in
  list.Quad(a.get(), turned, {0, 0, 4, 4}, Color::White());
  EXPECT_EQ(list.quadCount(), 3u);
  // What is left out leaves no batch behind: the kept quads of one picture share one.
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_EQ(list.batches()[0].indexCount, 12u);
  EXPECT_EQ(list.batches()[1].clip, (cp::IntRect{0, 0, 50, 50}));

  // Without a target everything is kept, and Clear forgets the target.
  list.Clear();
  list.Rect(b.get(), 500, 500, 20, 20, {0, 0, 4, 4}, Color::White());
  EXPECT_EQ(list.quadCount(), 1u);
}

namespace {

// A painted picture lets its pixels go and paints the same ones again when next read; pictures
// that cannot be painted again keep theirs, and none go while a painting runs (it may read them).
TEST(Image, DroppedPixelsArePaintedAgainTheSame) {
  int paints = 0;
  auto painted = std::make_shared<cp::Image>(8, 4, "painted", [&paints](std::uint32_t* out) {
    ++paints;
    for (int i = 0; i < 32; ++i) out[i] = cp::Image::Pack(static_cast<std::uint8_t>(i * 7), 10, 200, static_cast<std::uint8_t>(i * 8));
  });
  EXPECT_FALSE(painted->DropPixels());  // nothing painted yet
  const std::vector<std::uint32_t> first(painted->pixels(), painted->pixels() + 32);
  EXPECT_TRUE(painted->DropPixels());
  EXPECT_FALSE(painted->resident());
  EXPECT_TRUE(painted->filled());  // painted once: art painted ahead is not painted twice
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(painted->at(3, 2), first[2 * 8 + 3]);
  EXPECT_EQ(std::vector<std::uint32_t>(painted->pixels(), painted->pixels() + 32), first);
  EXPECT_EQ(paints, 2);

  // While another picture is painted (here, one that reads this one), nothing is let go.
  bool droppedWhilePainting = true;
  auto reader = std::make_shared<cp::Image>(1, 1, "reader", [&](std::uint32_t* out) {
    droppedWhilePainting = painted->DropPixels();
    out[0] = painted->at(0, 0);
  });
  EXPECT_EQ(reader->at(0, 0), first[0]);
  EXPECT_FALSE(droppedWhilePainting);
  EXPECT_TRUE(painted->resident());

  EXPECT_FALSE(Solid(2, 2, 0xff0000ff)->DropPixels());
}

}  // namespace
