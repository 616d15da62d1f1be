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

// The pivot goes to the middle of the picture, so a sprite is placed by its centre unless the
// caller sets another pivot afterwards, as Balloon does.
cp::Sprite Make(std::shared_ptr<const cp::Image> image, float ppu = PIXELS_PER_UNIT) {
  cp::Sprite s = cp::Sprite::Of(std::move(image), ppu);
  s.pivot = {0.5f, 0.5f};
  return s;
}

cp::Sprite Make(const Paint& p, const std::string& name, float ppu = PIXELS_PER_UNIT) { return Make(p.ToImage(name), ppu); }

// Seven segments (a b c d e f g) of each digit.
const char* const SEGMENTS[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};

// Draws one digit as rounded bars inside the box at (x, y). Bars are a fifth of the width thick,
// and the horizontal ones are inset by half a bar at each end so that they meet the vertical ones
// at the corners. For a box of 24 by 40 the thickness is 4.8, the horizontal bars are 19.2 long
// and the vertical ones 17.6, with the upper and lower pairs meeting at mid height.
void DrawDigit(Paint& p, int n, float x, float y, float w, float h, const Color& c) {
  const float t = w * 0.2f;
  // The clamp keeps the table index valid: a number above 9 is drawn as 9, a negative one as 0.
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

// Shared by the timer bomb and the ice bomb. It paints from back to front: shadow, body,
// highlight, cap, fuse, spark. Everything but the shadow's offset and softness scales with r, and
// y grows downwards, so negative offsets lie above the centre.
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
  // Built on the first call and kept for the whole run, so the returned reference stays valid. The
  // painting function may run later than this call, which is why it captures nothing from here.
  static const cp::Sprite s = Make(Painted(112, 80, "stone block", [](Paint& p) {
    p.RoundRect(4, 8, 104, 68, 14, Color{0, 0, 0, 0.35f});
    p.RoundRectGradient(4, 4, 104, 66, 14, Color::Hex(0xA7A39BFF), Color::Hex(0x5E5A55FF));
    p.Line({20, 26}, {46, 40}, 3.0f, Color::Hex(0x46423EFF));
    p.Line({46, 40}, {44, 58}, 2.5f, Color::Hex(0x46423EFF));
    p.Line({70, 18}, {88, 34}, 2.5f, Color::Hex(0x46423EFF));
    p.RoundRect(12, 10, 60, 8, 4, Color::White().WithAlpha(0.35f));
  }));
  return s;
}

// The balloon's centre is at row 50 of 128, which is 78 rows above the bottom edge, and 78 / 128
// is about 0.61, the pivot's height. Moving the circle or changing the picture's height means
// working the pivot out again.
const cp::Sprite& Balloon() {
  static const cp::Sprite s = [] {
    cp::Sprite sprite = Make(Painted(96, 128, "balloon", [](Paint& p) {
      const Vec2 c{48, 50};
      p.Line({48, 92}, {42, 108}, 2.0f, Color::Hex(0xE8E2D0FF));
      p.Line({42, 108}, {50, 124}, 2.0f, Color::Hex(0xE8E2D0FF));
      p.Circle(c + Vec2(2, 4), 40, Color{0, 0, 0, 0.3f}, 4);
      p.Circle(c, 40, Color::Hex(0xD9263AFF));
      p.Circle(c + Vec2(-4, -5), 33, Color::Hex(0xF04A55FF), 6);
      p.Polygon({{40, 88}, {56, 88}, {52, 96}, {44, 96}}, Color::Hex(0xB81E30FF));
      p.Circle(c + Vec2(-15, -17), 9, Color::White().WithAlpha(0.7f), 3);
      p.Circle(c + Vec2(-22, -2), 4, Color::White().WithAlpha(0.45f), 2);
    }));
    // The position is the balloon's middle; the string hangs below it.
    sprite.pivot = {0.5f, 0.61f};
    return sprite;
  }();
  return s;
}

const cp::Sprite& SpikedBlock() {
  static const cp::Sprite s = [] {
    // Painted directly through Paint, so the pixels are ready when the first call returns,
    // whatever SetPaintOnDemand was given.
    Paint p(112, 96);
    const Vec2 c{56, 48};
    // Eight spikes, 45 degrees apart. d points outwards and side is at right angles to it, giving
    // a base 18 wide at distance 26 and a tip at 46. The base corners lie about 27.5 from the
    // centre, so the circle of radius 30 painted next hides them.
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

// Keeps one sprite per digit and makes each the first time it is asked for. The slots are filled
// without a lock, so the calls must not overlap on several threads.
const cp::Sprite& BombTimerDigit(int n) {
  static std::array<cp::Sprite, 10> digits;
  n = std::clamp(n, 0, 9);
  auto& s = digits[static_cast<std::size_t>(n)];
  if (!s) {
    // n is captured by value because the painting may run after this call has returned.
    s = Make(Painted(112, 128, "bomb timer " + std::to_string(n), [n](Paint& p) {
      DrawBombBody(p, {56, 76}, 44, Color::Hex(0x23252EFF), Color::Hex(0xC9A86BFF));
      // Redder as the count runs down.
      const Color plate = Color::Hex(0xE8452CFF).WithAlpha(0.35f + 0.08f * static_cast<float>(8 - std::min(n, 8)));
      // The plate's opacity is 0.35 at 8 and 9, then gains 0.08 for each count below 8: 0.59 at 5
      // and 0.99 at 0.
      p.Circle({56, 78}, 27, plate);
      // The digit's box, 24 by 40 from (44, 58), has its middle at (56, 78), the centre of the
      // plate.
      DrawDigit(p, n, 44, 58, 24, 40, Color::White());
    }));
  }
  return s;
}

const cp::Sprite& TimeBall() {
  static const cp::Sprite s = Make(Painted(96, 96, "time ball", [](Paint& p) {
    const Vec2 c{48, 48};
    p.Circle(c + Vec2(0, 2), 44, Color{0, 0, 0, 0.35f}, 3);
    p.Circle(c, 44, Color::Hex(0x2FBF5AFF));
    // The smaller face over the green disc leaves a rim 8 wide.
    p.Circle(c, 36, Color::Hex(0xF4FFF6FF));
    // Twelve marks, 30 degrees apart; every third one is thicker, which picks out the top, bottom,
    // left and right.
    for (int i = 0; i < 12; ++i) {
      const float a = static_cast<float>(i) * cp::PI / 6.0f;
      const Vec2 d{std::cos(a), std::sin(a)};
      p.Line(c + d * 29.0f, c + d * 33.0f, i % 3 == 0 ? 3.5f : 2.0f, Color::Hex(0x1B1F33FF));
    }
    p.Line(c, c + Vec2(0, -24), 4.0f, Color::Hex(0x1B1F33FF));
    p.Line(c, c + Vec2(16, 6), 4.0f, Color::Hex(0x1B1F33FF));
    p.Circle(c, 4, Color::Hex(0xE8452CFF));
    p.Circle(c + Vec2(-18, -22), 8, Color::White().WithAlpha(0.5f));
  }));
  return s;
}

const cp::Sprite& IceBomb() {
  static const cp::Sprite s = Make(Painted(128, 144, "ice bomb", [](Paint& p) {
    const Vec2 c{64, 86};
    DrawBombBody(p, c, 50, Color::Hex(0x4FA8E8FF), Color::Hex(0xBFE8FFFF));
    for (int i = 0; i < 3; ++i) {
      const float a = static_cast<float>(i) * cp::PI / 3.0f;
      const Vec2 d{std::cos(a), std::sin(a)};
      p.Line(c - d * 28.0f, c + d * 28.0f, 5.0f, Color::White().WithAlpha(0.9f));
    }
    p.Circle(c, 7, Color::White());
  }));
  return s;
}

const cp::Sprite& IceFlame() {
  static const cp::Sprite s = Make(Painted(96, 128, "ice flame", [](Paint& p) {
    // Both layers are translucent through the last byte of their colours, about 0.69 here and 0.88
    // for the inner one. Where they overlap the opacity reaches about 0.96, so the core looks
    // denser than the rim.
    p.Polygon({{48, 4}, {80, 80}, {70, 116}, {26, 116}, {16, 80}}, Color::Hex(0x7FD8FFB0), 4.0f);
    p.Polygon({{48, 34}, {66, 88}, {58, 112}, {38, 112}, {30, 88}}, Color::Hex(0xE6FAFFE0), 3.0f);
  }));
  return s;
}

const cp::Sprite& RubyGem() {
  static const cp::Sprite s = Make(Painted(48, 48, "ruby gem", [](Paint& p) {
    const std::vector<Vec2> outline = {{24, 4}, {42, 16}, {36, 40}, {12, 40}, {6, 16}};
    // The whole outline is filled first, then the lighter top facet and the darker bottom one go
    // over it; the outline's colour remains visible around them.
    p.Polygon(outline, Color::Hex(0xC81845FF), 1.5f);
    p.Polygon({{24, 8}, {36, 17}, {24, 24}, {12, 17}}, Color::Hex(0xFF5C86FF));
    p.Polygon({{24, 24}, {32, 36}, {16, 36}}, Color::Hex(0x8E0E30FF));
    p.Circle({18, 14}, 3.5f, Color::White().WithAlpha(0.8f));
  }));
  return s;
}

namespace {

// The sack, drawn open (its neck gaping and rubies spilling) or tied.
void DrawBag(Paint& p, bool open) {
  // All positions are fixed for a picture of 128 by 136, so both callers use that size. The body,
  // cord and front ruby are the same open or tied, so they stay in place when one picture replaces
  // the other.
  const Vec2 c{64, 82};
  p.Circle(c + Vec2(0, 6), 44, Color{0, 0, 0, 0.35f}, 4);
  p.Circle(c, 42, Color::Hex(0x6A2C91FF));
  p.Circle(c + Vec2(-4, -4), 36, Color::Hex(0x8B44B8FF), 6);
  p.Circle(c + Vec2(-16, -14), 10, Color::White().WithAlpha(0.25f));
  // The neck and its gold cord.
  if (open) {
    p.Polygon({{34, 46}, {94, 46}, {104, 28}, {24, 28}}, Color::Hex(0x7A3AA6FF), 2.0f);
    p.RoundRect(22, 22, 84, 10, 5, Color::Hex(0x4A1D68FF));
  } else {
    p.Polygon({{48, 46}, {80, 46}, {90, 22}, {38, 22}}, Color::Hex(0x7A3AA6FF), 2.0f);
  }
  // Painted after the neck so that the cord, rows 42 to 51, lies over the neck's lower edge at row
  // 46.
  p.RoundRect(40, 42, 48, 9, 4, Color::Hex(0xF2C33DFF));
  p.Circle({70, 47}, 5, Color::Hex(0xFFE27AFF));
  // A ruby on the front, catching the light.
  const Vec2 g = c + Vec2(0, 8);
  p.Polygon({g + Vec2(0, -14), g + Vec2(14, -4), g + Vec2(9, 13), g + Vec2(-9, 13), g + Vec2(-14, -4)}, Color::Hex(0xE0204FFF), 1.5f);
  p.Polygon({g + Vec2(0, -10), g + Vec2(9, -3), g + Vec2(0, 3), g + Vec2(-9, -3)}, Color::Hex(0xFF7A9CFF));
  // Three four-pointed sparkles at x 44, 64 and 84, the middle one 6 higher than its neighbours.
  if (open)
    for (int i = 0; i < 3; ++i) p.Star({44.0f + 20.0f * static_cast<float>(i), 18.0f - 6.0f * static_cast<float>(i % 2)}, 9, 4, 4, 0, Color::Hex(0xFFE9A0FF));
}

}  // namespace

const cp::Sprite& RubyBag() {
  static const cp::Sprite s = Make(Painted(128, 136, "ruby bag", [](Paint& p) {
    DrawBag(p, false);
  }));
  return s;
}

// Built once and shared by its callers. The idle clip carries an empty sprite, while the four bomb
// clips carry the open bag. Their strength is 0.12 + 0.06 n, from 0.18 for "bomb1" to 0.36 for
// "bomb4". The clip names are looked up as text, so they must keep this form.
std::shared_ptr<const cp::SkeletonData> RubyBagSkeleton() {
  static std::shared_ptr<const cp::SkeletonData> data = [] {
    auto d = std::make_shared<cp::SkeletonData>();
    d->name = "ruby bag";
    static const cp::Sprite open = [] {
      Paint p(128, 136);
      DrawBag(p, true);
      return Make(p, "ruby bag open");
    }();
    using E = cp::SkeletonEffect;
    d->clips.push_back({"idle", 1.6f, E::Breathe, 0.05f, {}, cp::Color::White()});
    // The bag is gone 0.2 s after it bursts: the burst swells it in that time, more for more rubies.
    for (int n = 1; n <= 4; ++n)
      d->clips.push_back({"bomb" + std::to_string(n), 0.2f, E::Pulse, 0.12f + 0.06f * static_cast<float>(n), open,
                          cp::Color::White()});
    return d;
  }();
  return data;
}

cp::BurstSettings RubyBurst(int n) {
  cp::BurstSettings s;
  s.sprite = RubyGem();
  // Held to 1..4, the same range as the bomb clips, so a count of 0 still throws one ruby.
  s.count = std::clamp(n, 1, 4);
  s.lifetime = 1.0f;
  s.speedMin = 2.2f;
  s.speedMax = 3.2f;
  s.drag = 1.0f;
  s.gravity = 5.0f;
  s.spread = 80.0f;
  s.direction = 90.0f;
  s.sizeStart = 0.44f;
  s.sizeEnd = 0.34f;
  // A gold flash where the bag was.
  static const cp::Sprite ring = Make(Painted(96, 96, "ruby burst ring", [](Paint& p) {
    p.Ring({48, 48}, 40, 6, Color::White(), 3);
  }));
  // The ring is painted white and takes its gold from ringColor.
  s.ring = ring;
  s.ringSize = 1.2f;
  s.ringTime = 0.3f;
  s.ringColor = Color::Hex(0xFFD65AFF);
  s.colorStart = Color::White();
  // Only the alpha differs from the start colour, so the rubies fade out without changing hue.
  s.colorEnd = Color::White().WithAlpha(0.0f);
  s.spin = 180.0f;
  s.blend = cp::Blend::Alpha;
  // The seed depends on n alone: bursts of the same size share it, 72 for two rubies, and
  // different sizes get different ones.
  s.seed = 70u + static_cast<std::uint32_t>(n);
  return s;
}

}  // namespace content::art
