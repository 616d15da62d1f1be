// Interface pieces (panels, buttons, icons, stars, the progress bar), effects and pop-up tables.
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <vector>

#include "content/art/Art.h"
#include "content/art/Home.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

// Paints the interface's pictures in code, sets up the particle bursts and the pop-up animation
// table, and fills the art caches ahead of use. A sprite getter makes its picture on the first
// call, wraps it through Make and hands out a static that later calls reuse. Single pictures are
// function-local statics, which C++ initialises once even when threads meet there; Button,
// IconSprite and StarSprite fill plain caches, so their first calls must not overlap. PreloadAsync
// therefore works on several threads but leaves each of those caches to one group.
cp::Sprite Make(std::shared_ptr<const cp::Image> image, int border = 0) {
  cp::Sprite s = cp::Sprite::Of(std::move(image), 100.0f);
  for (int& b : s.border) b = border;
  return s;
}


const Color WHITE = Color::White();

// Draws on a 64 × 64 canvas with y growing downwards; later shapes cover earlier ones, so details
// such as the door and the keyhole come last. The Shape calls take a signed distance, negative
// inside: max intersects two shapes, and fabs(distance) − t turns a circle into a ring of
// half-width t.
void DrawIcon(Paint& p, content::art::Icon icon) {
  const Vec2 c{32, 32};
  const Color ink = WHITE;
  using I = content::art::Icon;
  switch (icon) {
    case I::Pause:
      p.RoundRect(18, 14, 10, 36, 3, ink);
      p.RoundRect(36, 14, 10, 36, 3, ink);
      break;
    case I::Play: p.Polygon({{22, 13}, {50, 32}, {22, 51}}, ink); break;
    case I::Next:
      p.Polygon({{14, 14}, {34, 32}, {14, 50}}, ink);
      p.Polygon({{32, 14}, {52, 32}, {32, 50}}, ink);
      break;
    case I::Music:
    case I::MusicOff:
      p.Circle({22, 46}, 8, ink);
      p.Circle({44, 40}, 8, ink);
      p.Line({29, 46}, {29, 16}, 4, ink);
      p.Line({51, 40}, {51, 10}, 4, ink);
      p.Line({29, 17}, {51, 11}, 6, ink);
      if (icon == I::MusicOff) p.Line({12, 12}, {54, 54}, 6, Color::Hex(0xFF5252FF));
      break;
    case I::Sound:
    case I::SoundOff:
      p.Polygon({{10, 24}, {22, 24}, {34, 12}, {34, 52}, {22, 40}, {10, 40}}, ink);
      if (icon == I::Sound) {
        // A sound wave is a ring clipped to its right part. At (44, 32) the ring term is |14 − 14|
        // − 2.5 = −2.5 and the clip 34 − 44 = −10, so the maximum is negative and the pixel is
        // painted; at (16, 32) the clip gives 18 and it stays empty.
        p.Shape(30, 10, 60, 54, [](Vec2 q) { return std::max(std::fabs(SdCircle(q, {30, 32}, 14)) - 2.5f, 34 - q.x); }, [](Vec2) { return WHITE; });
        p.Shape(30, 4, 62, 60, [](Vec2 q) { return std::max(std::fabs(SdCircle(q, {30, 32}, 23)) - 2.5f, 36 - q.x); }, [](Vec2) { return WHITE; });
      } else {
        p.Line({40, 22}, {56, 42}, 5, Color::Hex(0xFF5252FF));
        p.Line({56, 22}, {40, 42}, 5, Color::Hex(0xFF5252FF));
      }
      break;
    case I::Close:
      p.Line({16, 16}, {48, 48}, 8, ink);
      p.Line({48, 16}, {16, 48}, 8, ink);
      break;
    case I::Home:
      p.Polygon({{32, 8}, {56, 30}, {8, 30}}, ink);
      p.RoundRect(15, 28, 34, 26, 2, ink);
      p.RoundRect(27, 38, 10, 16, 1, Color::Hex(0x2A3550FF));
      break;
    case I::Replay:
      p.Shape(8, 8, 56, 56,
              [c](Vec2 q) {
                const float ring = std::fabs(SdCircle(q, c, 17)) - 4;
                const float gap = (q.x > c.x && q.y < c.y) ? 4.0f - std::min(q.x - c.x, c.y - q.y) : -100.0f;
                return std::max(ring, -gap < 0 ? ring : std::max(ring, gap));
              },
              [](Vec2) { return WHITE; });
      p.Polygon({{34, 6}, {50, 15}, {34, 24}}, ink);
      break;
    case I::Settings:
      p.Shape(4, 4, 60, 60,
              [c](Vec2 q) {
                const Vec2 d = q - c;
                const float a = std::atan2(d.y, d.x);
                // Eight teeth: cos(8a) rises above 0.2 eight times round, giving radius 23 instead
                // of 18 for about 20 of every 45 degrees. The line below cuts the hole of radius
                // 8.
                const float r = 18 + 5 * (std::cos(a * 8) > 0.2f ? 1.0f : 0.0f);
                return std::max(glm::length(d) - r, 8 - glm::length(d));
              },
              [](Vec2) { return WHITE; });
      break;
    case I::Lock:
      p.RoundRect(14, 28, 36, 28, 5, ink);
      p.Shape(14, 6, 50, 34, [](Vec2 q) { return std::max(std::fabs(SdCircle(q, {32, 28}, 12)) - 3.5f, q.y - 30); }, [](Vec2) { return WHITE; });
      p.Circle({32, 40}, 4, Color::Hex(0x2A3550FF));
      break;
    case I::Ruby: {
      const std::vector<Vec2> gem = {{18, 12}, {46, 12}, {56, 26}, {32, 56}, {8, 26}};
      p.Polygon(gem, Color::Hex(0xFF2F6BFF));
      p.Polygon({{18, 12}, {46, 12}, {40, 26}, {24, 26}}, Color::Hex(0xFF8FB2FF));
      p.Polygon({{24, 26}, {40, 26}, {32, 56}}, Color::Hex(0xD9124AFF));
      p.Line({12, 26}, {52, 26}, 1.5f, Color::Hex(0xFFFFFF80));
      break;
    }
    case I::Fire:
      // A flame: a round belly drawn up to a point, a hotter one inside.
      p.Polygon({{34, 3}, {50, 34}, {14, 34}}, Color::Hex(0xFF6A1AFF));
      p.Circle({32, 41}, 18, Color::Hex(0xFF6A1AFF));
      p.Polygon({{33, 20}, {42, 40}, {22, 40}}, Color::Hex(0xFFD23FFF));
      p.Circle({32, 45}, 10, Color::Hex(0xFFD23FFF));
      break;
  }
}

}  // namespace

const cp::Sprite& WhiteSprite() {
  static const cp::Sprite s = Make(Painted(8, 8, "white", [](Paint& p) {
    p.Each([](int, int) { return WHITE; });
  }));
  return s;
}

const cp::Sprite& Panel() {
  static const cp::Sprite s = [] {
    return Make(Painted(96, 96, "panel", [](Paint& p) {
                  // The 30-pixel border must hold the rounded corners: the shadow's reach 2 + 26 =
                  // 28 pixels in from the side, so stretching the middle leaves them round. The
                  // blue field starts 5 pixels inside the gold shape, and what stays uncovered is
                  // the frame.
                  p.RoundRect(2, 4, 92, 90, 26, Color{0, 0, 0, 0.35f}, 4);
                  p.RoundRect(2, 2, 92, 88, 24, Color::Hex(0xE9B94AFF));
                  p.RoundRectGradient(7, 7, 82, 78, 20, Color::Hex(0x3E4F8FFF), Color::Hex(0x232D5AFF));
                  p.RoundRect(12, 10, 72, 6, 3, Color::White().WithAlpha(0.18f));
                }),
                30);
  }();
  return s;
}

// Keeps one sprite per colour. A std::map never moves its elements, so references handed out
// earlier stay valid as colours are added.
const cp::Sprite& Button(ButtonColor color) {
  static std::map<int, cp::Sprite> cache;
  const int k = static_cast<int>(color);
  auto it = cache.find(k);
  if (it != cache.end()) return it->second;
  // Top and bottom colours of the face, indexed by the enum's value, so both tables must follow
  // its order and k must stay within 0 to 4.
  static const Color TOP[5] = {Color::Hex(0x6EE05AFF), Color::Hex(0x5AB4FFFF), Color::Hex(0xFFB347FF), Color::Hex(0xFF6B6BFF), Color::Hex(0xB7BEC9FF)};
  static const Color BOT[5] = {Color::Hex(0x2C9A2EFF), Color::Hex(0x2468D8FF), Color::Hex(0xE06A10FF), Color::Hex(0xC42A2AFF), Color::Hex(0x6A7383FF)};
  return cache.emplace(k, Make(Painted(96, 72, "button " + std::to_string(k), [k](Paint& p) {
    p.RoundRect(2, 6, 92, 64, 22, Color{0, 0, 0, 0.4f}, 3);
    // This darker shape ends at y = 64 and the face over it at 58, so a 6-pixel lip shows at the
    // bottom against 2 at the top, which gives the button thickness.
    p.RoundRect(2, 2, 92, 62, 22, Shade(BOT[k], 0.6f));
    p.RoundRectGradient(5, 4, 86, 54, 19, TOP[k], BOT[k]);
    p.RoundRect(12, 8, 72, 12, 6, Color::White().WithAlpha(0.3f));
  }), 26)).first->second;
}

const cp::Sprite& IconSprite(content::art::Icon icon) {
  static std::map<int, cp::Sprite> cache;
  const int k = static_cast<int>(icon);
  auto it = cache.find(k);
  if (it != cache.end()) return it->second;
  return cache.emplace(k, Make(Painted(64, 64, "icon " + std::to_string(k), [icon](Paint& out) {
  Paint p(64, 64);
  DrawIcon(p, icon);
  // A soft dark copy under the icon keeps it readable on any button.
  Paint tmp(64, 64);
  DrawIcon(tmp, icon);
  auto img = tmp.ToImage("tmp");
  // Widens the icon's alpha: a pixel takes the largest alpha in a 5 × 5 square, moved 2 pixels
  // down. One opaque pixel at (30, 30) darkens x 28 to 32 and y 30 to 34. A maximum, unlike a sum,
  // stays within 1, so the shadow's alpha stops at 0.45.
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
  auto base = p.ToImage("icon");
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t r, g, b, a;
      cp::Image::Unpack(base->at(x, y), r, g, b, a);
      // The icon's alpha goes in once, as the blend amount; the colour itself is passed as opaque
      // so that alpha does not count twice.
      out.Blend(x, y, {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}, a / 255.0f);
    }
  }))).first->second;
}

const cp::Sprite& StarSprite(bool filled) {
  static cp::Sprite on, off;
  cp::Sprite& s = filled ? on : off;
  if (s) return s;
  s = Make(Painted(96, 96, filled ? "star" : "star empty", [filled](Paint& p) {
  p.Star({48, 52}, 44, 20, 5, 0, Color{0, 0, 0, 0.35f});
  if (filled) {
    p.Star({48, 49}, 44, 20, 5, 0, Color::Hex(0xC77800FF));
    p.Star({48, 49}, 37, 16.5f, 5, 0, Color::Hex(0xFFD43BFF));
    p.Star({44, 43}, 16, 7, 5, 0, Color::Hex(0xFFF6B5C0));
  } else {
    p.Star({48, 49}, 44, 20, 5, 0, Color::Hex(0x2E3552FF));
    p.Star({48, 49}, 37, 16.5f, 5, 0, Color::Hex(0x4A5275FF));
  }
  }));
  return s;
}

// The corners take 1 + 18 = 19 pixels, exactly the border. The dark trough inside is 30 pixels
// high, the same as the picture of ProgressFill.
const cp::Sprite& ProgressFrame() {
  static const cp::Sprite s = Make(Painted(64, 40, "progress frame", [](Paint& p) {
    p.RoundRect(1, 1, 62, 38, 18, Color::Hex(0xE9B94AFF));
    p.RoundRect(5, 5, 54, 30, 14, Color::Hex(0x141A33FF));
  }), 19);
  return s;
}

// Borders of 15 above and below use up the whole height of 30, so only the width has a middle to
// stretch: 48 − 30 = 18 pixels.
const cp::Sprite& ProgressFill() {
  static const cp::Sprite s = Make(Painted(48, 30, "progress fill", [](Paint& p) {
    p.RoundRectGradient(0, 0, 48, 30, 14, Color::Hex(0x9BFF6AFF), Color::Hex(0x25B33CFF));
    p.RoundRect(6, 4, 36, 7, 3.5f, Color::White().WithAlpha(0.45f));
  }), 15);
  return s;
}

// Each caller gets the same controller. Idle rests in the small, invisible pose; Show starts from
// it and Hide ends on it, so the states join without a jump.
std::shared_ptr<const cp::AnimatorController> PopupAnimator() {
  static std::shared_ptr<const cp::AnimatorController> c = [] {
    cp::Pose small;
    small.scale = Vec2(0.6f);
    small.tint = Color::White().WithAlpha(0.0f);
    cp::Pose big;
    big.scale = Vec2(1.08f);
    cp::Pose rest;
    auto a = std::make_shared<cp::AnimatorController>();
    a->name = "popup";
    a->defaultState = "Idle";
    // Key times are fractions of the state's length: Show lasts 0.3 seconds, so the overshoot to
    // 1.08 comes at 0.7 × 0.3 = 0.21 seconds, before it settles and goes on to Shown.
    a->states = {{"Idle", 0.0f, false, "", {{0.0f, small}}},
                 {"Show", 0.3f, false, "Shown", {{0.0f, small}, {0.7f, big}, {1.0f, rest}}},
                 {"Shown", 0.0f, false, "", {{0.0f, rest}}},
                 {"Hide", 0.25f, false, "Idle", {{0.0f, rest}, {1.0f, small}}}};
    // A pop-up can be driven by the triggers show and hide or by the flag show. The trigger hide
    // also interrupts Show; the flag has no such row, so clearing it early takes effect once Shown
    // is reached.
    a->transitions = {{"Idle", "Show", "show"}, {"Shown", "Hide", "hide"}, {"Show", "Hide", "hide"},
                      {"Idle", "Show", "", "show", true}, {"Shown", "Hide", "", "show", false}};
    return a;
  }();
  return c;
}

// ---------------------------------------------------------------- effects

namespace {

cp::Sprite SoftDot() {
  static const cp::Sprite s = Make(Painted(32, 32, "soft dot", [](Paint& p) {
    p.Each([](int x, int y) {
      const float d = glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - Vec2(16, 16)) / 16.0f;
      const float a = std::clamp(1 - d, 0.0f, 1.0f);
      return Color::White().WithAlpha(a * a);
    });
  }));
  return s;
}

cp::Sprite Sparkle() {
  static const cp::Sprite s = Make(Painted(32, 32, "sparkle", [](Paint& p) {
    p.Star({16, 16}, 15, 3, 4, 0, WHITE);
    p.Circle({16, 16}, 4, WHITE, 2);
  }));
  return s;
}

cp::Sprite Shard() {
  static const cp::Sprite s = Make(Painted(32, 32, "shard", [](Paint& p) {
    p.Polygon({{16, 2}, {24, 14}, {18, 30}, {9, 16}}, Color::Hex(0xE8FAFFFF));
    p.Polygon({{16, 2}, {24, 14}, {16, 16}}, WHITE);
  }));
  return s;
}

cp::Sprite RingSprite() {
  static const cp::Sprite s = Make(Painted(96, 96, "shock ring", [](Paint& p) {
    p.Each([](int x, int y) {
      const float d = glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - Vec2(48, 48)) / 46.0f;
      // A bell curve over the radius, brightest at 0.82 × 46 ≈ 37.7 pixels from the centre. At the
      // picture's edge, d ≈ 1.04, it is down to about 0.002, so the ring shows no square cut.
      const float a = std::exp(-std::pow((d - 0.82f) / 0.09f, 2.0f));
      return Color::White().WithAlpha(a);
    });
  }));
  return s;
}

cp::Sprite Puff() {
  static const cp::Sprite s = Make(Painted(48, 48, "smoke puff", [](Paint& p) {
    p.Each([](int x, int y) {
      const Vec2 q = Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - Vec2(24, 24);
      const float n = Noise(q.x * 0.15f + 3, q.y * 0.15f, 77);
      const float d = glm::length(q) / (17.0f + 6.0f * n);
      // The clamp must come before the power below: outside the puff 1 − d is negative, and a
      // negative base with exponent 0.8 gives NaN.
      const float a = std::clamp(1 - d, 0.0f, 1.0f);
      return Color::White().WithAlpha(std::pow(a, 0.8f));
    });
  }));
  return s;
}

}  // namespace

cp::BurstSettings Explosion(int colorIndex) {
  const Color c = BallColor(colorIndex);
  cp::BurstSettings s;
  s.sprite = SoftDot();
  s.count = 18;
  s.lifetime = 0.55f;
  s.speedMin = 1.5f;
  s.speedMax = 4.5f;
  s.drag = 4.0f;
  s.sizeStart = 0.28f;
  s.sizeEnd = 0.04f;
  s.colorStart = Shade(c, 1.4f);
  // Ends on the same colour with alpha 0, so the dots fade out without drifting to another hue.
  s.colorEnd = c.WithAlpha(0.0f);
  s.ring = RingSprite();
  s.ringSize = 1.3f;
  s.ringTime = 0.3f;
  s.ringColor = Shade(c, 1.5f).WithAlpha(0.9f);
  s.seed = 11u + static_cast<std::uint32_t>(colorIndex);
  return s;
}

cp::BurstSettings BombExplosion() {
  cp::BurstSettings s;
  s.sprite = Puff();
  s.count = 26;
  s.lifetime = 0.9f;
  s.speedMin = 1.0f;
  s.speedMax = 5.5f;
  s.drag = 3.0f;
  s.sizeStart = 0.55f;
  s.sizeEnd = 0.2f;
  s.colorStart = Color::Hex(0xFFE08AFF);
  // The last byte is alpha: this is the orange-red 0xFF3A00 at alpha 0, so the burst reddens while
  // it fades.
  s.colorEnd = Color::Hex(0xFF3A0000);
  s.spin = 90;
  s.ring = RingSprite();
  s.ringSize = 2.6f;
  s.ringTime = 0.4f;
  s.ringColor = Color::Hex(0xFFB347FF);
  s.seed = 5;
  return s;
}

cp::BurstSettings ColorChange(int colorIndex) {
  const Color c = BallColor(colorIndex);
  cp::BurstSettings s;
  s.sprite = Sparkle();
  s.count = 10;
  s.lifetime = 0.8f;
  s.speedMin = 0.4f;
  s.speedMax = 1.2f;
  s.drag = 2.0f;
  s.startRadius = 0.2f;
  s.sizeStart = 0.22f;
  s.sizeEnd = 0.05f;
  s.colorStart = Shade(c, 1.5f);
  s.colorEnd = c.WithAlpha(0.0f);
  s.spin = 200;
  s.ring = RingSprite();
  s.ringSize = 0.9f;
  s.ringTime = 0.4f;
  s.ringColor = c;
  s.seed = 23u + static_cast<std::uint32_t>(colorIndex);
  return s;
}

cp::BurstSettings IceBreak() {
  cp::BurstSettings s;
  s.sprite = Shard();
  s.count = 12;
  s.lifetime = 0.7f;
  s.speedMin = 1.2f;
  s.speedMax = 3.0f;
  s.drag = 1.5f;
  // Positive gravity pulls the shards down; HoleSmoke uses a negative value to make its puffs
  // rise.
  s.gravity = 6.0f;
  s.sizeStart = 0.2f;
  s.sizeEnd = 0.12f;
  s.colorStart = Color::Hex(0xE6FAFFFF);
  s.colorEnd = Color::Hex(0xB3E8FF00);
  s.spin = 360;
  s.blend = cp::Blend::Alpha;
  s.seed = 31;
  return s;
}

cp::BurstSettings Reveal() {
  cp::BurstSettings s;
  s.sprite = Sparkle();
  s.count = 8;
  s.lifetime = 0.6f;
  s.speedMin = 0.6f;
  s.speedMax = 1.4f;
  s.startRadius = 0.1f;
  s.sizeStart = 0.25f;
  s.sizeEnd = 0.0f;
  s.colorStart = WHITE;
  s.colorEnd = Color::Hex(0xCFE3FF00);
  s.spin = 150;
  s.ring = RingSprite();
  s.ringSize = 0.8f;
  s.ringTime = 0.3f;
  s.seed = 41;
  return s;
}

cp::BurstSettings HoleSmoke() {
  cp::BurstSettings s;
  s.sprite = Puff();
  s.count = 14;
  s.lifetime = 1.6f;
  s.loop = true;
  s.speedMin = 0.25f;
  s.speedMax = 0.6f;
  s.drag = 0.5f;
  s.gravity = -0.35f;
  s.spread = 70;
  s.sizeStart = 0.35f;
  s.sizeEnd = 0.9f;
  // Pale with a warm tinge: light against the dark backdrops, still grey against the light ones.
  s.colorStart = Color::Hex(0xE6DDD4D8);
  s.colorEnd = Color::Hex(0x9A908800);
  s.blend = cp::Blend::Alpha;
  s.spin = 40;
  s.seed = 51;
  return s;
}

// wait() only blocks; an exception from a painter is not rethrown here, as get() would do.
void Preload() { PreloadAsync().wait(); }

// The caller must keep the returned future: one from std::async blocks in its destructor until the
// work ends, so dropping it makes the call a blocking one. Until it is ready, no other thread
// should call the getters used here, as some fill unlocked caches.
std::future<void> PreloadAsync() {
  // Each group fills caches no other group touches, so they can be painted side by side.
  std::vector<std::function<void()>> groups = {
      [] {
        for (int i = 0; i < BALL_MATERIALS; ++i) BallMaterial(i);
        for (int t : {6, 7, 8, 10, 14, 15, 16, 17, 18, 19, 20, 21}) SpecialBallMaterial(t);
      },
      [] {
        for (int i = 0; i < 6; ++i) ColorChangerMaterial(i);
        for (int n = 1; n <= 4; ++n) IceCover(n);
        BallShadow();
      },
      // Every backdrop: the level scene's background changer holds them all.
      [] { Backdrop(0); },
      [] { Backdrop(1); },
      [] { Backdrop(2); },
      [] { Backdrop(3); },
      [] {
        HolePicture(0);
        Cannon(1);
        CannonSkeleton();
      },
      [] {
        Panel();
        WhiteSprite();
        for (int i = 0; i <= static_cast<int>(ButtonColor::Grey); ++i) Button(static_cast<ButtonColor>(i));
        for (Icon i : {Icon::Music, Icon::MusicOff, Icon::Lock, Icon::Pause}) IconSprite(i);
        StarSprite(true);
        StarSprite(false);
        ProgressFrame();
        ProgressFill();
      },
      // The home screen, the first thing shown.
      [] { HomeBackdrop(); },
      [] { HomeLogoArt(); },
      [] { HomeGroove(); },
      [] {
        RoundButton(ButtonColor::Green);
        HomeIconSprite(HomeIcon::Rate);
      },
  };
  return std::async(std::launch::async, [groups = std::move(groups)] {
    std::vector<std::future<void>> running;
    for (std::size_t i = 1; i < groups.size(); ++i) running.push_back(std::async(std::launch::async, groups[i]));
    // Group 0 runs on this task's own thread and the others get one each, so 12 groups use 12
    // threads.
    groups[0]();
    // get() passes a painter's exception on to the returned future. If group 0 throws first, the
    // destructors of the running futures still wait for the others.
    for (auto& f : running) f.get();
  });
}

}  // namespace content::art
