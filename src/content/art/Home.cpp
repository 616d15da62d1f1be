// The home screen's pictures.
#include "content/art/Home.h"

#include <array>
#include <cmath>
#include <map>

#include "content/art/Paint.h"
#include "platform/tween/CatmullRom.h"

namespace content::art {

namespace {

cp::Sprite Make(std::shared_ptr<const cp::Image> image, float ppu = 100.0f) { return cp::Sprite::Of(std::move(image), ppu); }

// The ball colours of the game (BallColor), brightened a little for the interface.
Color BallTone(int i) { return BallColor(i % 6); }

// A glossy ball: a dark rim, a body lit from the top left, a spot of light.
void GlossyBall(Paint& p, Vec2 c, float r, const Color& tone) {
  p.Circle(c + Vec2(r * 0.12f, r * 0.18f), r, Color{0, 0, 0, 0.35f}, r * 0.25f);
  p.Shape(c.x - r - 2, c.y - r - 2, c.x + r + 2, c.y + r + 2, [c, r](Vec2 q) { return SdCircle(q, c, r); },
          [c, r, tone](Vec2 q) {
            const Vec2 d = (q - c) / r;
            const float light = std::clamp(0.55f - 0.45f * (d.x * 0.6f + d.y * 0.8f), 0.0f, 1.0f);
            const float edge = std::pow(std::clamp(glm::length(d), 0.0f, 1.0f), 3.0f);
            return Shade(Shade(tone, 0.55f + 0.75f * light), 1.0f - 0.45f * edge);
          });
  p.Circle(c + Vec2(-r * 0.35f, -r * 0.4f), r * 0.28f, Color::White().WithAlpha(0.75f), r * 0.2f);
  p.Circle(c + Vec2(r * 0.3f, r * 0.42f), r * 0.22f, Color::White().WithAlpha(0.12f), r * 0.2f);
}

void DrawHomeIcon(Paint& p, HomeIcon icon) {
  const Color ink = Color::White();
  switch (icon) {
    case HomeIcon::Rate:
      p.Star({32, 34}, 27, 12, 5, 0, ink);
      break;
    case HomeIcon::Privacy: {
      // A shield with a tick.
      const std::vector<Vec2> shield = {{32, 6}, {54, 14}, {52, 34}, {32, 58}, {12, 34}, {10, 14}};
      p.Polygon(shield, ink);
      p.Line({21, 32}, {29, 40}, 5.5f, Color::Hex(0x2A6CD8FF));
      p.Line({29, 40}, {44, 22}, 5.5f, Color::Hex(0x2A6CD8FF));
      break;
    }
    case HomeIcon::MoreGames:
      // Four tiles, one of them a ball: a shelf of games.
      p.RoundRect(9, 9, 20, 20, 5, ink);
      p.RoundRect(35, 9, 20, 20, 5, ink);
      p.RoundRect(9, 35, 20, 20, 5, ink);
      p.Circle({45, 45}, 10.5f, ink);
      break;
  }
}

cp::Sprite MakeBackdrop() {
  // Drawn at half resolution; the renderer smooths it up.
  const int w = 360, h = 640;
  return Make(Painted(w, h, "home backdrop", [=](Paint& p) {
  const Color top = Color::Hex(0x2A0F5EFF), middle = Color::Hex(0x4B1C7AFF), bottom = Color::Hex(0x0C2F55FF);
  p.Each([&](int x, int y) {
    const float fx = (static_cast<float>(x) + 0.5f) / w, fy = (static_cast<float>(y) + 0.5f) / h;
    Color c = fy < 0.45f ? Mix(top, middle, fy / 0.45f) : Mix(middle, bottom, (fy - 0.45f) / 0.55f);
    // Soft diagonal bands of light, like a stage.
    const float band = 0.5f + 0.5f * std::sin((fx * 1.3f - fy * 0.7f) * 9.0f);
    c = Shade(c, 0.94f + 0.1f * band);
    // A faint honeycomb texture.
    const float nz = Noise(fx * 30, fy * 54, 71u);
    c = Shade(c, 0.95f + 0.08f * nz);
    // Warm light behind the title, cool light at the bottom.
    const float warm = std::exp(-std::pow((fx - 0.5f) / 0.45f, 2.0f) - std::pow((fy - 0.2f) / 0.22f, 2.0f));
    c = Mix(c, Color::Hex(0xFF7A3DFF), 0.32f * warm);
    const float cool = std::exp(-std::pow((fx - 0.5f) / 0.6f, 2.0f) - std::pow((fy - 1.0f) / 0.25f, 2.0f));
    c = Mix(c, Color::Hex(0x2FD1FFFF), 0.22f * cool);
    // Vignette.
    const float v = std::pow(std::fabs(fx - 0.5f) * 2, 3.0f) * 0.35f + std::pow(std::fabs(fy - 0.5f) * 2, 4.0f) * 0.25f;
    c = Shade(c, 1.0f - v);
    c.a = 1.0f;
    return c;
  });
  // Floating lights, each a soft disc in one of the ball colours.
  for (int i = 0; i < 34; ++i) {
    const float x = Noise(static_cast<float>(i) * 3.1f, 0.5f, 11u) * w;
    const float y = Noise(0.5f, static_cast<float>(i) * 2.7f, 13u) * h;
    const float r = 4.0f + 16.0f * Noise(static_cast<float>(i) * 1.7f, 9.0f, 17u);
    p.Circle({x, y}, r, BallTone(i).WithAlpha(0.10f + 0.12f * Noise(static_cast<float>(i), 3.0f, 19u)), r * 0.8f);
  }
  }), 40.0f);
}

cp::Sprite MakeLogoArt() {
  const int w = 640, h = 420;
  return Make(Painted(w, h, "home logo", [=](Paint& p) {
  const Vec2 c{320, 200};
  // Glow and rays, strongest behind the words.
  p.Each([&](int x, int y) {
    const Vec2 d = (Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - c) / Vec2(320, 210);
    const float r = glm::length(d);
    const float a = std::atan2(d.y, d.x);
    const float rays = std::pow(0.5f + 0.5f * std::cos(a * 12.0f), 3.0f);
    const float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
    const float alpha = std::pow(fade, 1.2f) * (0.6f + 0.4f * rays);
    return Mix(Color::Hex(0xFF9A3CFF), Color::Hex(0xFFE7A0FF), fade).WithAlpha(std::clamp(alpha, 0.0f, 1.0f));
  });
  // A ribbon for the tagline, with folded ends.
  const Color ribbon = Color::Hex(0xC2185BFF), fold = Color::Hex(0x7A0E3AFF);
  p.Polygon({{72, 362}, {132, 356}, {132, 402}, {72, 410}, {90, 386}}, fold);
  p.Polygon({{568, 362}, {508, 356}, {508, 402}, {568, 410}, {550, 386}}, fold);
  p.Shape(110, 340, 530, 408, [](Vec2 q) { return SdRoundBox(q, {320, 374}, {205, 26}, 8); },
          [&](Vec2 q) { return Mix(Shade(ribbon, 1.25f), ribbon, std::clamp((q.y - 350.0f) / 50.0f, 0.0f, 1.0f)); });
  // A few balls on the words' corners, as if a chain rolled by.
  GlossyBall(p, {64, 104}, 30.0f, BallTone(0));
  GlossyBall(p, {552, 108}, 24.0f, BallTone(4));
  GlossyBall(p, {590, 160}, 17.0f, BallTone(2));
  }));
}

cp::Sprite MakeRoundButton(ButtonColor color) {
  static const Color TOP[5] = {Color::Hex(0x7BEA62FF), Color::Hex(0x66C2FFFF), Color::Hex(0xFFBF52FF), Color::Hex(0xFF7878FF),
                               Color::Hex(0xC3C9D3FF)};
  static const Color BOT[5] = {Color::Hex(0x2A9A2CFF), Color::Hex(0x1F5FD0FF), Color::Hex(0xDC6510FF), Color::Hex(0xBF2727FF),
                               Color::Hex(0x666F80FF)};
  const int k = static_cast<int>(color);
  return Make(Painted(128, 128, "round button " + std::to_string(k), [k](Paint& p) {
  const Vec2 c{64, 62};
  p.Circle(c + Vec2(0, 5), 58, Color{0, 0, 0, 0.4f}, 4);
  p.Circle(c, 58, Color::Hex(0xFFE7A8FF));
  p.Circle(c, 54, Shade(BOT[k], 0.6f));
  p.Shape(8, 6, 120, 118, [c](Vec2 q) { return SdCircle(q, c + Vec2(0, -2), 50); },
          [&](Vec2 q) { return Mix(TOP[k], BOT[k], std::clamp((q.y - 12.0f) / 100.0f, 0.0f, 1.0f)); });
  // A crescent of light at the top.
  p.Shape(14, 10, 114, 70, [c](Vec2 q) { return std::max(SdCircle(q, c + Vec2(0, -14), 40), -SdCircle(q, c + Vec2(0, 8), 44)); },
          [](Vec2) { return Color::White().WithAlpha(0.35f); });
  }));
}

cp::Sprite MakeHomeIcon(HomeIcon icon) {
  return Make(Painted(64, 64, "home icon " + std::to_string(static_cast<int>(icon)), [icon](Paint& out) {
  Paint shape(64, 64);
  DrawHomeIcon(shape, icon);
  auto img = shape.ToImage("tmp");
  // A soft dark copy under the icon keeps it readable on any button.
  out.Each([&](int x, int y) {
    float a = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int sx = std::clamp(x - dx, 0, 63), sy = std::clamp(y - dy - 2, 0, 63);
        std::uint8_t r, g, b, al;
        cp::Image::Unpack(img->at(sx, sy), r, g, b, al);
        a = std::max(a, static_cast<float>(al) / 255.0f);
      }
    return Color{0.05f, 0.08f, 0.18f, a * 0.45f};
  });
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t r, g, b, a;
      cp::Image::Unpack(img->at(x, y), r, g, b, a);
      out.Blend(x, y, {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}, a / 255.0f);
    }
  }));
}

}  // namespace

const cp::Sprite& HomeBackdrop() {
  static const cp::Sprite s = MakeBackdrop();
  return s;
}

const cp::Sprite& HomeLogoArt() {
  static const cp::Sprite s = MakeLogoArt();
  return s;
}

const std::vector<cp::Vec3>& HomePath() {
  // Round the Play button: in from the left at the top, down the right side, back to a hole at
  // the lower left.
  static const std::vector<cp::Vec3> points = cp::SampleCatmullRomWaypoints(
      {{-4.6f, 1.75f, 0}, {-1.0f, 1.8f, 0}, {2.0f, 1.7f, 0}, {2.85f, 1.05f, 0}, {2.95f, -0.3f, 0},
       {2.75f, -1.55f, 0}, {1.8f, -2.1f, 0}, {-1.2f, -2.05f, 0}, {-2.3f, -1.75f, 0}});
  return points;
}

const cp::Sprite& HomeGroove() {
  static const cp::Sprite s = PathGroove(HomePath());
  return s;
}

const cp::Sprite& RoundButton(ButtonColor color) {
  static const std::array<cp::Sprite, 5> all = [] {
    std::array<cp::Sprite, 5> a;
    for (int i = 0; i < 5; ++i) a[static_cast<std::size_t>(i)] = MakeRoundButton(static_cast<ButtonColor>(i));
    return a;
  }();
  return all[static_cast<std::size_t>(std::clamp(static_cast<int>(color), 0, 4))];
}

const cp::Sprite& HomeIconSprite(HomeIcon icon) {
  static const std::array<cp::Sprite, 3> all = {MakeHomeIcon(HomeIcon::Rate), MakeHomeIcon(HomeIcon::Privacy),
                                                 MakeHomeIcon(HomeIcon::MoreGames)};
  return all[static_cast<std::size_t>(icon)];
}

void PreloadHome() {
  HomeBackdrop();
  HomeGroove();
  HomeLogoArt();
  RoundButton(ButtonColor::Green);
  HomeIconSprite(HomeIcon::Rate);
}

}  // namespace content::art
