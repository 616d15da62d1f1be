// The level map: lands, trail, props, buttons and the frontier's glow.
#include "content/art/MapArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "content/art/Art.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

// A w × h picture that `paint` paints the first time its pixels are read: building the map only
// sizes its pictures, and the worker of PaintMapAhead (or the first frame that draws one) paints them.
cp::Sprite Make(int w, int h, const std::string& name, std::function<void(Paint&)> paint, float ppu = 100.0f,
                int border = 0) {
  // The painter runs later, possibly on the worker's thread, so what it holds must outlive the
  // caller: the callers here capture values, or references to rows of LANDS, which live as long as
  // the program.
  auto image = std::make_shared<cp::Image>(w, h, name, [w, h, paint = std::move(paint)](std::uint32_t* out) {
    Paint p(w, h);
    paint(p);
    p.WritePixels(out);
  });
  cp::Sprite s = cp::Sprite::Of(std::move(image), ppu);
  for (int& b : s.border) b = border;
  return s;
}

// One row of LANDS: the palette and the tree kind from which that land's ground, stones and props
// are painted.
struct Land {
  const char* name;
  std::uint32_t ground, groundDark, patch;  // base, shadowed and patch colours of the ground
  std::uint32_t stone;                      // the trail's stones
  std::uint32_t leaf, leafDark, trunk;      // props: crowns and stems
  std::uint32_t accent;                     // flowers, crystals, lights
  int tree;                                 // 0 round crowns, 1 pines, 2 palms, 3 cacti, 4 crystals
};

// A land's number is its position here, counted from 0, so moving a row renumbers that land
// everywhere; MakeProp also counts on row 5 being the snowy one.
const std::array<Land, MAP_LANDS> LANDS = {{
    {"Sunny Meadow", 0x6CC24AFF, 0x4E9A35FF, 0x86D65EFF, 0xE8D7A8FF, 0x3FA535FF, 0x2B7A27FF, 0x7A5230FF, 0xFFE14DFF, 0},
    {"Whispering Woods", 0x3F8F4AFF, 0x2C6B37FF, 0x55A45CFF, 0xD6C49AFF, 0x2E7D45FF, 0x1D5A31FF, 0x6A4428FF, 0xFF6B6BFF, 1},
    {"Coral Lagoon", 0xF1D9A0FF, 0xD9BC7CFF, 0x5FD3D9FF, 0xFFF3D6FF, 0x3DBB6AFF, 0x23904AFF, 0x9A6B3CFF, 0xFF8FA3FF, 2},
    {"Golden Dunes", 0xE9B960FF, 0xCC963DFF, 0xF5CD7AFF, 0xFFEAC2FF, 0x5FA845FF, 0x3F7D2EFF, 0x8A6A45FF, 0xFF5E7EFF, 3},
    {"Autumn Hills", 0xC98A3EFF, 0xA86B2AFF, 0xDCA255FF, 0xF3DDB2FF, 0xE4572EFF, 0xB23A1EFF, 0x6E4527FF, 0xFFC93CFF, 0},
    {"Frost Peaks", 0xE6F1FAFF, 0xBFD6EAFF, 0xFFFFFFFF, 0xA9C4DEFF, 0x4F8C7EFF, 0x35665CFF, 0x6B5444FF, 0x8FE3FFFF, 1},
    {"Ember Valley", 0x4A3430FF, 0x33231FFF, 0x6B3A2AFF, 0x8F7A6CFF, 0x5A4A44FF, 0x3A2E2AFF, 0x2A1E1AFF, 0xFF7A1AFF, 4},
    {"Crystal Caves", 0x4B3A7AFF, 0x342858FF, 0x65509EFF, 0xB9A8E6FF, 0x8E6BFFFF, 0x5E3FD0FF, 0x3A2C5EFF, 0x7DF9FFFF, 4},
    {"Candy Clouds", 0xF7B6D2FF, 0xE58FB7FF, 0xFFE0EEFF, 0xFFFFFFFF, 0xFF7DB8FF, 0xD94F90FF, 0xF2F2F2FF, 0x8FE3FFFF, 0},
    {"Starlight Summit", 0x243A6BFF, 0x17264AFF, 0x35508AFF, 0xC9D6F2FF, 0x3D5FA8FF, 0x26407AFF, 0x1B2A4FFF, 0xFFE98AFF, 1},
}};

const Land& LandOf(int land) { return LANDS[static_cast<std::size_t>(std::clamp(land, 0, MAP_LANDS - 1))]; }
Color C(std::uint32_t hex) { return Color::Hex(hex); }

// Value noise that repeats every `period` cells in both directions, so a picture made of it
// meets itself at its edges.
float Hash(int x, int y, unsigned seed) {
  // Unsigned arithmetic wraps without undefined behaviour, so the same x, y and seed give the same
  // value and a land looks alike on every run.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65536.0f;
}
float TiledNoise(float x, float y, int period, unsigned seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  // Smoothstep weights have zero slope at 0 and 1, so no creases show along the cell borders.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  // % keeps the sign in C++, so the period is added and the remainder taken again: with period 4,
  // −1 becomes 3 and 4 becomes 0.
  auto h = [&](int a, int b) { return Hash(((a % period) + period) % period, ((b % period) + period) % period, seed); };
  const float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
  // Bilinear blend of the four corners: with sx = sy = 0 it gives a, with both 1 the terms cancel
  // to d.
  return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

cp::Sprite MakeGround(int land) {
  const Land& L = LandOf(land);
  // A third of the drawn size: the ground is soft, the props and buttons carry the detail.
  constexpr int w = 240, h = 480;
  // Seeds are 7 apart and the painter uses seed to seed + 3, so no two lands share a pattern.
  const unsigned seed = 101u + static_cast<unsigned>(land) * 7u;
  return Make(w, h, std::string("map ground ") + L.name, [&L, seed](Paint& p) {
  p.Each([&](int x, int y) {
    // u and v run from 0 to 1 over the picture. Each noise call scales them so that the width
    // spans one period and the height two; only whole periods make the edges meet. The picture is
    // twice as high as wide, so the cells stay square: 240 / 4 = 480 / 8 = 60 pixels.
    const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
    // Large soft patches and a fine grain, both repeating over the picture.
    const float big = TiledNoise(u * 4.0f, v * 8.0f, 4, seed) * 0.6f + TiledNoise(u * 8.0f, v * 16.0f, 8, seed + 1) * 0.4f;
    const float grain = TiledNoise(u * 48.0f, v * 96.0f, 48, seed + 2);
    Color c = Mix(C(L.groundDark), C(L.ground), std::clamp(big * 1.4f - 0.1f, 0.0f, 1.0f));
    // Patches appear where the noise passes 0.62 and are full from about 0.79; 0.7 gives 0.48. The
    // steep slope gives them soft but clear edges.
    const float patch = std::clamp((TiledNoise(u * 6.0f, v * 12.0f, 6, seed + 3) - 0.62f) * 6.0f, 0.0f, 1.0f);
    c = Mix(c, C(L.patch), patch * 0.75f);
    c = Shade(c, 0.93f + 0.12f * grain);
    // Darker towards the sides, so the trail in the middle stands out.
    const float side = std::pow(std::fabs(u - 0.5f) * 2.0f, 3.0f);
    // The cube keeps the middle nearly untouched: a quarter of the width in, side is 0.5³ = 0.125
    // and the ground loses under 3 percent; at the very edge it loses 22.
    c = Shade(c, 1.0f - 0.22f * side);
    c.a = 1.0f;
    return c;
  });
  // Small tufts, flowers or sparkles scattered by the same repeating hash.
  for (int i = 0; i < 70; ++i) {
    const float x = Hash(i, 1, seed) * w, y = Hash(i, 2, seed) * h;
    const float r = 1.2f + Hash(i, 3, seed) * 1.8f;
    if (i % 3 == 0) p.Circle({x, y}, r, C(L.accent).WithAlpha(0.85f), 0.8f);
    else p.Circle({x, y}, r * 0.8f, Shade(C(L.patch), 1.15f).WithAlpha(0.6f), 0.8f);
  }
  }, 100.0f / 3.0f);
}

cp::Sprite MakeStone(int land) {
  const Land& L = LandOf(land);
  return Make(44, 32, std::string("map stone ") + L.name, [&L](Paint& p) {
  // Distance to an ellipse, roughly: dividing by the radii makes it a unit circle, and multiplying
  // by the short radius brings back pixels. It is 0 on the outline and negative inside, but true
  // to scale only along the short axis. The other ellipses in this file use the same formula.
  p.Shape(0, 0, 44, 32, [](Vec2 q) { return glm::length((q - Vec2(22, 18)) / Vec2(20, 12)) * 12 - 12; },
          [](Vec2) { return Color{0, 0, 0, 0.3f}; }, 2.0f);
  p.Shape(0, 0, 44, 32, [](Vec2 q) { return glm::length((q - Vec2(22, 14)) / Vec2(19, 11)) * 11 - 11; },
          [&](Vec2 q) { return Shade(C(L.stone), 1.05f - (q.y - 4) / 40.0f); });
  p.Shape(0, 0, 44, 32, [](Vec2 q) { return glm::length((q - Vec2(19, 10)) / Vec2(10, 4)) * 4 - 4; },
          [](Vec2) { return Color::White().WithAlpha(0.45f); });
  });
}

// Props are drawn on a 128 × 128 canvas (y down), standing on its bottom middle.
void Shadow(Paint& p, float w) {
  // w is the half-width. The centre at y = 118 is the ground line on which the props stand.
  p.Shape(0, 0, 128, 128, [w](Vec2 q) { return glm::length((q - Vec2(64, 118)) / Vec2(w, 7)) * 7 - 7; },
          [](Vec2) { return Color{0, 0, 0, 0.28f}; }, 3.0f);
}

void RoundTree(Paint& p, const Land& L, float scale) {
  Shadow(p, 34 * scale);
  p.RoundRect(58, 78, 12, 40, 4, C(L.trunk));
  const Color leaf = C(L.leaf), dark = C(L.leafDark);
  const Vec2 blobs[] = {{46, 70}, {82, 70}, {64, 48}, {64, 74}};
  // The blobs are scaled about (64, 70), the crown's middle. The dark copies, 3 lower and 2 larger
  // in radius, are painted before the first light one; otherwise their edges would cross the
  // neighbouring leaves.
  for (const Vec2& b : blobs) p.Circle(Vec2(64, 70) + (b - Vec2(64, 70)) * scale + Vec2(0, 3), 26 * scale, dark);
  for (const Vec2& b : blobs) p.Circle(Vec2(64, 70) + (b - Vec2(64, 70)) * scale, 24 * scale, leaf);
  p.Circle(Vec2(56, 46), 9 * scale, Shade(leaf, 1.35f).WithAlpha(0.7f));
  p.Circle({50, 70}, 4, C(L.accent));
  p.Circle({78, 58}, 4, C(L.accent));
}

void Pine(Paint& p, const Land& L, bool snowy) {
  Shadow(p, 30);
  p.RoundRect(59, 96, 10, 24, 3, C(L.trunk));
  for (int k = 0; k < 3; ++k) {
    // Tiers from the top down: they start at 14, 38 and 62 and are 44 high, so each new one
    // overlaps the lowest 20 pixels of the one above.
    const float top = 14.0f + k * 24.0f, half = 22.0f + k * 9.0f, bottom = top + 44.0f;
    p.Polygon({{64, top + 3}, {64 + half + 2, bottom + 3}, {64 - half - 2, bottom + 3}}, C(L.leafDark));
    p.Polygon({{64, top}, {64 + half, bottom}, {64 - half, bottom}}, C(L.leaf));
    p.Polygon({{64, top}, {64 - half, bottom}, {64 - half * 0.3f, bottom}}, Shade(C(L.leaf), 1.2f).WithAlpha(0.6f));
    // At 18 pixels down the tier has 18 / 44 ≈ 0.41 of its half-width, and the snow 0.45, so the
    // cap hangs a little over the edges.
    if (snowy) p.Polygon({{64, top}, {64 + half * 0.45f, top + 18}, {64 - half * 0.45f, top + 18}}, Color::White());
  }
}

void Palm(Paint& p, const Land& L) {
  Shadow(p, 28);
  for (int k = 0; k < 8; ++k) p.Circle({64.0f + std::sin(k * 0.25f) * 6.0f, 116.0f - k * 10.0f}, 6, Shade(C(L.trunk), 1.0f - (k % 2) * 0.15f));
  const Vec2 top{68, 40};
  for (int k = 0; k < 6; ++k) {
    const float a = -2.6f + k * 0.5f;
    // The fan runs from −2.6 to −0.1 radians, which is upwards as y points down. Flattening the
    // sine and adding 0.5 makes the outer leaves droop below the crown's centre.
    const Vec2 tip = top + Vec2(std::cos(a), std::sin(a) * 0.6f + 0.5f) * 44.0f;
    p.Line(top, tip, 11, C(k % 2 ? L.leafDark : L.leaf));
  }
  p.Circle(top + Vec2(-5, 6), 5, Color::Hex(0x6B4423FF));
  p.Circle(top + Vec2(5, 7), 5, Color::Hex(0x6B4423FF));
}

void Cactus(Paint& p, const Land& L) {
  Shadow(p, 22);
  const Color g = C(L.leaf), d = C(L.leafDark);
  p.RoundRect(52, 30, 24, 90, 12, d);
  p.RoundRect(54, 30, 18, 88, 10, g);
  p.RoundRect(30, 56, 14, 36, 7, g);
  p.RoundRect(30, 84, 30, 12, 6, g);
  p.RoundRect(84, 46, 14, 34, 7, g);
  p.RoundRect(70, 72, 28, 12, 6, g);
  p.Circle({64, 30}, 6, C(L.accent));
}

void Crystal(Paint& p, const Land& L) {
  Shadow(p, 30);
  const Color c = C(L.leaf), d = C(L.leafDark), glow = C(L.accent);
  const float xs[] = {44, 64, 84}, hs[] = {60, 92, 54};
  for (int k = 0; k < 3; ++k) {
    const float x = xs[k], h = hs[k], base = 118;
    p.Polygon({{x - 12, base}, {x - 12, base - h + 18}, {x, base - h}, {x + 12, base - h + 18}, {x + 12, base}}, d);
    p.Polygon({{x - 12, base}, {x - 12, base - h + 18}, {x, base - h}, {x, base}}, c);
    p.Line({x - 4, base - h + 20}, {x - 4, base - 10}, 3, glow.WithAlpha(0.7f));
  }
}

void Rock(Paint& p, const Land& L) {
  Shadow(p, 30);
  const Color s = Mix(C(L.groundDark), Color::Hex(0x8A8F99FF), 0.6f);
  p.Shape(20, 70, 108, 122, [](Vec2 q) { return glm::length((q - Vec2(64, 100)) / Vec2(40, 22)) * 22 - 22; },
          [&](Vec2 q) { return Shade(s, 1.15f - (q.y - 78) / 60.0f); });
  p.Shape(20, 60, 108, 122, [](Vec2 q) { return glm::length((q - Vec2(84, 96)) / Vec2(20, 16)) * 16 - 16; },
          [&](Vec2 q) { return Shade(s, 1.0f - (q.y - 80) / 60.0f); });
  p.Circle({52, 86}, 6, Color::White().WithAlpha(0.25f));
}

void Bush(Paint& p, const Land& L) {
  Shadow(p, 36);
  const Color leaf = C(L.leaf), dark = C(L.leafDark);
  const Vec2 blobs[] = {{40, 100}, {64, 92}, {88, 100}};
  for (const Vec2& b : blobs) p.Circle(b + Vec2(0, 3), 22, dark);
  for (const Vec2& b : blobs) p.Circle(b, 20, leaf);
  for (int k = 0; k < 4; ++k) p.Circle({40.0f + k * 16.0f, 92.0f + (k % 2) * 10.0f}, 4.5f, C(L.accent));
  p.Circle({56, 84}, 7, Shade(leaf, 1.35f).WithAlpha(0.6f));
}

cp::Sprite MakeProp(int land, int variant) {
  const Land& L = LandOf(land);
  cp::Sprite s = Make(128, 128, std::string("map prop ") + L.name + " " + std::to_string(variant), [&L, land, variant](Paint& p) {
  if (variant == 0) {
    switch (L.tree) {
      case 0: RoundTree(p, L, 1.0f); break;
      case 1: Pine(p, L, land == 5); break;
      case 2: Palm(p, L); break;
      case 3: Cactus(p, L); break;
      default: Crystal(p, L); break;
    }
  } else if (variant == 1) {
    Bush(p, L);
  } else {
    Rock(p, L);
  }
  });
  // Puts the pivot 0.08 × 128 ≈ 10 pixels above the bottom, at y ≈ 118: the middle of the shadow.
  // A prop placed on a point thus stands on it.
  s.pivot = {0.5f, 0.08f};
  return s;
}

cp::Sprite MakeButton(MapButtonLook look) {
  const int n = 128;
  const Vec2 c{64, 62};
  Color top, bottom, rim;
  switch (look) {
    case MapButtonLook::Open: top = C(0xFFD45AFF), bottom = C(0xF08A1EFF), rim = C(0xFFF4D0FF); break;
    case MapButtonLook::Done: top = C(0x7FD8FFFF), bottom = C(0x2B7FE0FF), rim = C(0xE8F7FFFF); break;
    default: top = C(0xB4BAC6FF), bottom = C(0x6D7484FF), rim = C(0xD8DCE4FF); break;
  }
  const char* name = look == MapButtonLook::Open ? "map button open" : look == MapButtonLook::Done ? "map button done" : "map button locked";
  return Make(n, n, name, [c, top, bottom, rim](Paint& p) {
  // Drop shadow, a dark base (the button's side), the rim and the domed face.
  p.Circle(c + Vec2(0, 6), 56, Color{0, 0, 0, 0.35f}, 4.0f);
  // Base and rim share radius 54, so the 4 pixels of offset show as the side under the button.
  p.Circle(c + Vec2(0, 4), 54, Shade(bottom, 0.55f));
  p.Circle(c, 54, rim);
  p.Shape(0, 0, n, n, [c](Vec2 q) { return SdCircle(q, c, 46); },
          [&](Vec2 q) { return Mix(top, bottom, std::clamp((q.y - (c.y - 46)) / 92.0f, 0.0f, 1.0f)); });
  p.Ring(c, 46, 2.5f, Shade(bottom, 0.7f).WithAlpha(0.8f));
  // A glossy highlight across the top.
  p.Shape(0, 0, n, n, [c](Vec2 q) { return glm::length((q - (c + Vec2(0, -22))) / Vec2(32, 17)) * 17 - 17; },
          [](Vec2 q) { return Color::White().WithAlpha(0.45f * std::clamp(1.0f - (q.y - 20) / 34.0f, 0.0f, 1.0f)); });
  });
}

cp::Sprite MakeGlow() {
  return Make(160, 160, "map glow", [](Paint& p) {
  p.Each([](int x, int y) {
    const float d = glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - Vec2(80, 80)) / 80.0f;
    // A ring of light, brightest at 0.72 × 80 = 57.6 pixels from the centre. At d = 1 about 0.05
    // is still left, so the next line cuts it off there and keeps the corners empty.
    const float ring = std::exp(-std::pow((d - 0.72f) / 0.16f, 2.0f));
    return Color::Hex(0xFFE066FF).WithAlpha(std::clamp(ring, 0.0f, 1.0f) * (d < 1.0f ? 1.0f : 0.0f));
  });
  // Rays around it.
  for (int k = 0; k < 12; ++k) {
    const float a = static_cast<float>(k) * cp::PI / 6.0f;
    const Vec2 dir{std::cos(a), std::sin(a)};
    p.Line(Vec2(80, 80) + dir * 60.0f, Vec2(80, 80) + dir * 76.0f, 4, Color::Hex(0xFFF3B0C0), 1.5f);
  }
  });
}

cp::Sprite MakeMarker() {
  return Make(72, 88, "map marker", [](Paint& p) {
  // A map pin: a round head with a star, pointing down.
  p.Shape(0, 0, 72, 88, [](Vec2 q) { return std::min(SdCircle(q, {36, 32}, 28), SdPolygon(q, {{16, 46}, {56, 46}, {36, 84}})); },
          [](Vec2) { return Color{0, 0, 0, 0.3f}; }, 3.0f);
  p.Shape(0, 0, 72, 88, [](Vec2 q) { return std::min(SdCircle(q, {36, 30}, 27), SdPolygon(q, {{14, 42}, {58, 42}, {36, 82}})); },
          [](Vec2 q) { return Mix(Color::Hex(0xFF6B6BFF), Color::Hex(0xC42A2AFF), std::clamp(q.y / 80.0f, 0.0f, 1.0f)); });
  p.Circle({36, 30}, 19, Color::White());
  p.Star({36, 31}, 15, 6.5f, 5, 0, Color::Hex(0xFFC21AFF));
  p.Circle({26, 18}, 6, Color::White().WithAlpha(0.5f));
  });
}

// The 24-pixel border holds the rounded corners and also the nails, whose far edges lie 17 pixels
// in, so a wider board does not stretch them.
cp::Sprite MakeSignBoard() {
  return Make(96, 64, "map sign", [](Paint& p) {
  p.RoundRect(2, 6, 92, 56, 14, Color{0, 0, 0, 0.35f}, 3);
  p.RoundRect(2, 2, 92, 56, 14, Color::Hex(0x6B3F1FFF));
  p.RoundRectGradient(6, 5, 84, 48, 11, Color::Hex(0xC98A4BFF), Color::Hex(0x9A5E2CFF));
  for (int k = 0; k < 3; ++k) p.Line({12.0f, 18.0f + k * 12.0f}, {84.0f, 18.0f + k * 12.0f}, 1.2f, Color::Hex(0x7A4A22A0));
  p.Circle({14, 14}, 3, Color::Hex(0x4A2A12FF));
  p.Circle({82, 14}, 3, Color::Hex(0x4A2A12FF));
  }, 100.0f, 24);
}

// Pictures per land, made once and shared: the map's builder asks from one thread only.
template <typename Make>
const cp::Sprite& Cached(std::array<cp::Sprite, MAP_LANDS>& cache, int land, Make make) {
  // Out-of-range lands share the slot of the nearest one, and make gets the clamped number, so
  // slot and picture agree.
  const int k = std::clamp(land, 0, MAP_LANDS - 1);
  cp::Sprite& s = cache[static_cast<std::size_t>(k)];
  if (!s) s = make(k);
  return s;
}

}  // namespace

const char* MapLandName(int land) { return LandOf(land).name; }
Color MapLandTint(int land) { return C(LandOf(land).ground); }

const cp::Sprite& MapGround(int land) {
  static std::array<cp::Sprite, MAP_LANDS> cache;
  return Cached(cache, land, MakeGround);
}

const cp::Sprite& MapTrailStone(int land) {
  static std::array<cp::Sprite, MAP_LANDS> cache;
  return Cached(cache, land, MakeStone);
}

const cp::Sprite& MapProp(int land, int variant) {
  static std::array<std::array<cp::Sprite, MAP_LANDS>, MAP_PROP_VARIANTS> cache;
  const int v = std::clamp(variant, 0, MAP_PROP_VARIANTS - 1);
  return Cached(cache[static_cast<std::size_t>(v)], land, [v](int k) { return MakeProp(k, v); });
}

const cp::Sprite& MapLevelButton(MapButtonLook look) {
  // Indexed by the enum's value, so MapButtonLook has to stay within 0 to 2.
  static std::array<cp::Sprite, 3> cache;
  cp::Sprite& s = cache[static_cast<std::size_t>(look)];
  if (!s) s = MakeButton(look);
  return s;
}

const cp::Sprite& MapGlow() {
  static const cp::Sprite s = MakeGlow();
  return s;
}

const cp::Sprite& MapMarker() {
  static const cp::Sprite s = MakeMarker();
  return s;
}

const cp::Sprite& MapSeam(int land) {
  static std::array<cp::Sprite, MAP_LANDS> cache;
  // Land 0 has no land below it, so the first seam is number 1 and asking for 0 gives that one.
  return Cached(cache, std::max(1, land), [](int upper) {
    // The grounds repeat upwards, so both continue through the seam with the same bottom rows:
    // blend the land below's rows into this land's, row by row.
    std::shared_ptr<const cp::Image> lower = MapGround(upper - 1).image, above = MapGround(upper).image;
    const int w = above->width(), rows = MAP_SEAM_ROWS;
    // Holding both grounds by shared_ptr keeps them alive until the seam is painted. Reading their
    // pixels paints them first if need be, so the order of painting does not affect the result.
    auto img = std::make_shared<cp::Image>(w, rows, std::string("map seam ") + MapLandName(upper),
                                           [lower, above, w, rows](std::uint32_t* out) {
      const int h = above->height();
      for (int y = 0; y < rows; ++y) {
        const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(rows);  // 0 at the top
        // Smoothstep: a quarter of the way down the share is 0.16, halfway 0.5. Both ends run in
        // gently, so no line shows where the seam meets the grounds.
        const float k = t * t * (3.0f - 2.0f * t);                                  // the land below's share
        for (int x = 0; x < w; ++x) {
          std::uint8_t r0, g0, b0, a0, r1, g1, b1, a1;
          // Row y of the seam comes from the bottom MAP_SEAM_ROWS rows of both grounds, which
          // needs them to be equal in size and at least that high.
          cp::Image::Unpack(above->at(x, h - rows + y), r0, g0, b0, a0);
          cp::Image::Unpack(lower->at(x, h - rows + y), r1, g1, b1, a1);
          // The bytes are promoted to int, so v − u may be negative: 200 and 100 at k = 0.5 give
          // 150.
          auto mix = [k](std::uint8_t u, std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(u + (v - u) * k)); };
          out[static_cast<std::size_t>(y) * w + x] = cp::Image::Pack(mix(r0, r1), mix(g0, g1), mix(b0, b1), 255);
        }
      }
    });
    return cp::Sprite::Of(img, 100.0f / 3.0f);
  });
}

const cp::Sprite& MapSignBoard() {
  static const cp::Sprite s = MakeSignBoard();
  return s;
}

namespace {

// The worker of PaintMapAhead; at exit it stops after the picture in hand.
struct Ahead {
  std::future<void> work;
  std::atomic<bool> stop{false};
  ~Ahead() {
    // The flag has to be set before the wait, and the wait has to be here: the worker reads stop,
    // which is destroyed once this body ends.
    stop = true;
    if (work.valid()) work.wait();
  }
};

using Pictures = std::vector<std::shared_ptr<const cp::Image>>;

void AddLand(Pictures& order, int land) {
  // The seam reads both grounds, so they go in ahead of it. A picture may be listed twice when a
  // neighbouring land adds it too; it is painted just the first time.
  order.push_back(MapGround(land).image);
  if (land > 0) {
    order.push_back(MapGround(land - 1).image);
    order.push_back(MapSeam(land).image);
    order.push_back(MapProp(land - 1, 1).image);
  }
  order.push_back(MapTrailStone(land).image);
  for (int v = 0; v < MAP_PROP_VARIANTS; ++v) order.push_back(MapProp(land, v).image);
}

}  // namespace

void PaintMapAhead(int first) {
  static Ahead ahead;
  if (ahead.work.valid()) {
    // Asks without waiting. While an earlier run is busy the call returns and its first is
    // dropped, so the running order stays as it was.
    if (ahead.work.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() empties the future and rethrows what the worker threw.
    ahead.work.get();
  }
  // The pictures are made (sized) here, on the map's thread; the worker only paints them.
  Pictures order;
  for (MapButtonLook look : {MapButtonLook::Open, MapButtonLook::Done, MapButtonLook::Locked})
    order.push_back(MapLevelButton(look).image);
  order.push_back(MapGlow().image);
  order.push_back(MapMarker().image);
  order.push_back(MapSignBoard().image);
  first = std::clamp(first, 0, MAP_LANDS - 1);
  AddLand(order, first);
  // Works outwards from the asked land: with ten lands, first = 3 gives 3, 4, 2, 5, 1, 6, 0, 7, 8,
  // 9.
  for (int d = 1; d < MAP_LANDS; ++d) {
    if (first + d < MAP_LANDS) AddLand(order, first + d);
    if (first - d >= 0) AddLand(order, first - d);
  }
  // Leaves nothing once the listed pictures are painted, so no thread is started then.
  std::erase_if(order, [](const auto& image) { return image->filled(); });
  if (order.empty()) return;
  // The task owns shared pointers, so the pictures outlive caches that are destroyed before ahead
  // at exit. ahead is static and needs no capture.
  ahead.work = std::async(std::launch::async, [order = std::move(order)] {
    for (const auto& image : order) {
      if (ahead.stop.load()) return;
      image->pixels();
    }
  });
}

}  // namespace content::art
