// Obstacles and timers.
#include "content/art/Obstacles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/art/Art.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

cp::Sprite Make(const Paint& p, const std::string& name, float ppu = PIXELS_PER_UNIT) {
  cp::Sprite s = cp::Sprite::Of(p.ToImage(name), ppu);
  s.pivot = {0.5f, 0.5f};
  return s;
}

// Seven segments (a b c d e f g) of each digit.
const char* const SEGMENTS[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};

void DrawDigit(Paint& p, int n, float x, float y, float w, float h, const Color& c) {
  const float t = w * 0.2f;
  const std::string segs = SEGMENTS[std::clamp(n, 0, 9)];
  auto on = [&](char s) { return segs.find(s) != std::string::npos; };
  if (on('a')) p.RoundRect(x + t * 0.5f, y, w - t, t, t * 0.5f, c);
  if (on('g')) p.RoundRect(x + t * 0.5f, y + (h - t) * 0.5f, w - t, t, t * 0.5f, c);
  if (on('d')) p.RoundRect(x + t * 0.5f, y + h - t, w - t, t, t * 0.5f, c);
  if (on('f')) p.RoundRect(x, y + t * 0.5f, t, h * 0.5f - t * 0.5f, t * 0.5f, c);
  if (on('b')) p.RoundRect(x + w - t, y + t * 0.5f, t, h * 0.5f - t * 0.5f, t * 0.5f, c);
  if (on('e')) p.RoundRect(x, y + h * 0.5f, t, h * 0.5f - t * 0.5f, t * 0.5f, c);
  if (on('c')) p.RoundRect(x + w - t, y + h * 0.5f, t, h * 0.5f - t * 0.5f, t * 0.5f, c);
}

void DrawBombBody(Paint& p, Vec2 c, float r, const Color& body, const Color& fuse) {
  p.Circle(c + Vec2(0, 3), r, Color{0, 0, 0, 0.35f}, 3);
  p.Circle(c, r, body);
  p.Circle(c + Vec2(-r * 0.35f, -r * 0.38f), r * 0.28f, Color::White().WithAlpha(0.3f));
  p.RoundRect(c.x - r * 0.26f, c.y - r * 1.16f, r * 0.52f, r * 0.36f, r * 0.08f, Color::Hex(0x6B6F80FF));
  p.Line(c + Vec2(0, -r * 1.1f), c + Vec2(r * 0.45f, -r * 1.5f), r * 0.12f, fuse);
  p.Star(c + Vec2(r * 0.5f, -r * 1.56f), r * 0.38f, r * 0.14f, 8, 0.0f, Color::Hex(0xFFD34DFF));
}

}  // namespace

const cp::Sprite& StoneBlock() {
  static const cp::Sprite s = [] {
    Paint p(112, 80);
    p.RoundRect(4, 8, 104, 68, 14, Color{0, 0, 0, 0.35f});
    p.RoundRectGradient(4, 4, 104, 66, 14, Color::Hex(0xA7A39BFF), Color::Hex(0x5E5A55FF));
    p.Line({20, 26}, {46, 40}, 3.0f, Color::Hex(0x46423EFF));
    p.Line({46, 40}, {44, 58}, 2.5f, Color::Hex(0x46423EFF));
    p.Line({70, 18}, {88, 34}, 2.5f, Color::Hex(0x46423EFF));
    p.RoundRect(12, 10, 60, 8, 4, Color::White().WithAlpha(0.35f));
    return Make(p, "stone block");
  }();
  return s;
}

const cp::Sprite& SpikedBlock() {
  static const cp::Sprite s = [] {
    Paint p(112, 96);
    const Vec2 c{56, 48};
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * cp::PI / 4.0f;
      const Vec2 d{std::cos(a), std::sin(a)}, side{-d.y, d.x};
      p.Polygon({c + d * 26.0f + side * 9.0f, c + d * 46.0f, c + d * 26.0f - side * 9.0f}, Color::Hex(0xC7CCD6FF));
    }
    p.Circle(c, 30, Color::Hex(0x7A2E2EFF));
    p.Circle(c, 22, Color::Hex(0xB8433AFF));
    p.Circle(c + Vec2(-9, -9), 7, Color::White().WithAlpha(0.4f));
    return Make(p, "spiked block");
  }();
  return s;
}

const cp::Sprite& BombTimerDigit(int n) {
  static std::array<cp::Sprite, 10> digits;
  n = std::clamp(n, 0, 9);
  auto& s = digits[static_cast<std::size_t>(n)];
  if (!s) {
    Paint p(112, 128);
    DrawBombBody(p, {56, 76}, 44, Color::Hex(0x23252EFF), Color::Hex(0xC9A86BFF));
    // Redder as the count runs down.
    const Color plate = Color::Hex(0xE8452CFF).WithAlpha(0.35f + 0.08f * static_cast<float>(8 - std::min(n, 8)));
    p.Circle({56, 78}, 27, plate);
    DrawDigit(p, n, 44, 58, 24, 40, Color::White());
    s = Make(p, "bomb timer " + std::to_string(n));
  }
  return s;
}

const cp::Sprite& TimeBall() {
  static const cp::Sprite s = [] {
    Paint p(96, 96);
    const Vec2 c{48, 48};
    p.Circle(c + Vec2(0, 2), 44, Color{0, 0, 0, 0.35f}, 3);
    p.Circle(c, 44, Color::Hex(0x2FBF5AFF));
    p.Circle(c, 36, Color::Hex(0xF4FFF6FF));
    for (int i = 0; i < 12; ++i) {
      const float a = static_cast<float>(i) * cp::PI / 6.0f;
      const Vec2 d{std::cos(a), std::sin(a)};
      p.Line(c + d * 29.0f, c + d * 33.0f, i % 3 == 0 ? 3.5f : 2.0f, Color::Hex(0x1B1F33FF));
    }
    p.Line(c, c + Vec2(0, -24), 4.0f, Color::Hex(0x1B1F33FF));
    p.Line(c, c + Vec2(16, 6), 4.0f, Color::Hex(0x1B1F33FF));
    p.Circle(c, 4, Color::Hex(0xE8452CFF));
    p.Circle(c + Vec2(-18, -22), 8, Color::White().WithAlpha(0.5f));
    return Make(p, "time ball");
  }();
  return s;
}

const cp::Sprite& IceBomb() {
  static const cp::Sprite s = [] {
    Paint p(128, 144);
    const Vec2 c{64, 86};
    DrawBombBody(p, c, 50, Color::Hex(0x4FA8E8FF), Color::Hex(0xBFE8FFFF));
    for (int i = 0; i < 3; ++i) {
      const float a = static_cast<float>(i) * cp::PI / 3.0f;
      const Vec2 d{std::cos(a), std::sin(a)};
      p.Line(c - d * 28.0f, c + d * 28.0f, 5.0f, Color::White().WithAlpha(0.9f));
    }
    p.Circle(c, 7, Color::White());
    return Make(p, "ice bomb");
  }();
  return s;
}

const cp::Sprite& IceFlame() {
  static const cp::Sprite s = [] {
    Paint p(96, 128);
    p.Polygon({{48, 4}, {80, 80}, {70, 116}, {26, 116}, {16, 80}}, Color::Hex(0x7FD8FFB0), 4.0f);
    p.Polygon({{48, 34}, {66, 88}, {58, 112}, {38, 112}, {30, 88}}, Color::Hex(0xE6FAFFE0), 3.0f);
    return Make(p, "ice flame");
  }();
  return s;
}

}  // namespace content::art
