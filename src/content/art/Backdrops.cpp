// Backdrops that look like their names (a meadow under a sky, a snowfield, a lagoon, dunes...) and
// the props a level sets on them. Each backdrop keeps its scenery near the screen's edges and its
// horizon behind the top bar; the middle, where the paths run, is a calm ground of low contrast so
// that the balls stand out.
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "content/art/Art.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

// Drawn at 40 pixels a world unit; the renderer smooths it up.
constexpr int W = 360, H = 640;
// The dark outline colour of the props.
const Color INK = Color::Hex(0x1B1F33FF);

// Adds layers of noise, each about twice as fine and half as strong as the one before, with its
// own seed. It needs at least one octave, or the final division is by zero.
float Fbm(float x, float y, unsigned seed, int octaves = 3) {
  float sum = 0.0f, amp = 0.5f;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise(x, y, seed + static_cast<unsigned>(i) * 17u);
    x *= 2.03f, y *= 2.03f, amp *= 0.5f;
  }
  // Brings the sum back to the range of a single Noise call: three octaves weigh 0.5 + 0.25 +
  // 0.125 = 0.875, and amp has ended at 0.0625, so 1 - 0.125 is the same 0.875.
  return sum / (1.0f - amp * 2.0f);
}

// A hash of a cell, 0..1, for sparse details (flowers, stars, sparkles).
float Cell(int x, int y, unsigned seed) { return Noise(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, seed); }

// Eases from 0 at e0 to 1 at e1, flat at both ends. The edges may be given in falling order to
// reverse it: Smooth(0.27, 0.12, v) is 0 from 0.27 upwards and 1 from 0.12 downwards. They must
// not be equal.
float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Sparse round dots on a grid of `cell` pixels: returns the dot's strength (0 off a dot) and its
// cell's hash in `pick`.
float Dots(float x, float y, float cell, float radius, float chance, unsigned seed, float* pick = nullptr) {
  const int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(y / cell));
  const float h = Cell(cx, cy, seed);
  // An empty cell returns before pick is written, so callers give pick a value beforehand.
  if (h > chance) return 0.0f;
  // The centre lies between 0.2 and 0.8 of the cell on both axes. Only the pixel's own cell is
  // looked at, so a radius above a fifth of the cell can be cut off at its border; with cells of
  // 22 the limit is 4.4.
  const Vec2 centre{(static_cast<float>(cx) + 0.2f + 0.6f * Cell(cx, cy, seed + 1)) * cell,
                    (static_cast<float>(cy) + 0.2f + 0.6f * Cell(cx, cy, seed + 2)) * cell};
  // Rescales the hash of the cells that passed to 0..1, so a caller can split the dots into kinds
  // evenly over that range.
  if (pick) *pick = h / chance;
  return std::clamp(1.0f - glm::length(Vec2(x, y) - centre) / radius, 0.0f, 1.0f);
}

// The screen shows the middle 80 % of the picture; v is 0 at the picture's top.
constexpr float TOP = 0.1f;

// The darkening towards the picture's edges that frames the play.
Color Vignette(Color c, float u, float v, float k = 0.3f) {
  // The middle stays untouched. With k = 0.3 the middle of a side is shaded to 0.7 and a corner,
  // where both terms add up, to 0.4; halfway to a side the loss is under 4 %.
  const float e = std::pow(std::fabs(u - 0.5f) * 2.0f, 3.0f) * k + std::pow(std::fabs(v - 0.5f) * 2.0f, 4.0f) * k;
  return Shade(c, 1.0f - e);
}

using PixelFn = std::function<Color(float x, float y, float u, float v)>;

// Calls fn with the pixel's centre, both in pixels and as fractions of the picture. Alpha is
// forced to 1 so that the backdrop is opaque whatever the mixing gave.
void Fill(Paint& p, const PixelFn& fn) {
  p.Each([&](int x, int y) {
    const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
    Color c = fn(fx, fy, fx / W, fy / H);
    c.a = 1.0f;
    return c;
  });
}

// A soft ridge line across the picture at height `v0` (fractions), wavy by `amp`.
float Ridge(float u, float v0, float amp, unsigned seed, float freq = 6.0f) {
  // The two waves weigh 0.6 and 0.4, so the line stays within amp of v0. It depends on the
  // arguments alone: a prop can call it again with the same values to find the ground, and a
  // smaller result is higher up.
  const float phase = static_cast<float>(seed) * 1.7f;
  return v0 + amp * (0.6f * std::sin(u * freq * 2.1f + phase) + 0.4f * std::sin(u * freq * 4.7f + phase * 2.3f));
}

// --- the props, shared by backdrops and decorations (pixels, y down) ---

void Cactus(Paint& p, Vec2 foot, float h, const Color& green) {
  // The measures below scale with h, while the outline and the spines keep a fixed size in pixels.
  // Subtracting from y goes up.
  const float w = h * 0.22f;
  const Color dark = Shade(green, 0.7f);
  // Every limb's ink first, then every limb's green, so the outline goes round the whole plant.
  auto limb = [&](bool ink, Vec2 a, Vec2 b, float width) {
    if (ink) {
      p.Line(a, b, width + 5, INK);
      return;
    }
    p.Line(a, b, width, green);
    p.Line(a + Vec2(width * 0.18f, 0), b + Vec2(width * 0.18f, 0), width * 0.3f, dark.WithAlpha(0.6f));
  };
  const Vec2 top = foot + Vec2(0, -h + w * 0.5f);
  // The left arm leaves the stem at 0.45 h and the right one at 0.62 h. For h = 70, w is 15.4, so
  // the left elbow sits 20 px out and its tip 19.6 px above that.
  const Vec2 la = foot + Vec2(0, -h * 0.45f), lb = la + Vec2(-w * 1.3f, 0), lc = lb + Vec2(0, -h * 0.28f);
  const Vec2 ra = foot + Vec2(0, -h * 0.62f), rb = ra + Vec2(w * 1.2f, 0), rc = rb + Vec2(0, -h * 0.2f);
  for (bool ink : {true, false}) {
    limb(ink, foot, top, w);
    limb(ink, la, lb, w * 0.7f);
    limb(ink, lb, lc, w * 0.7f);
    limb(ink, ra, rb, w * 0.65f);
    limb(ink, rb, rc, w * 0.65f);
  }
  p.Circle(top + Vec2(-w * 0.15f, -w * 0.1f), w * 0.14f, Shade(green, 1.5f).WithAlpha(0.7f));
  for (int i = 1; i < 6; ++i) p.Circle(foot + Vec2(w * 0.3f, -h * 0.15f * static_cast<float>(i)), 1.2f, Color::Hex(0xFFF3C8FF));
  p.Circle(top + Vec2(0, -w * 0.35f), w * 0.22f, Color::Hex(0xFF5C8AFF));
}

// Draws three tiers from the bottom up, so a higher one covers the top of the one below. They
// start 0.27 h apart but are 0.42 h tall, which gives the overlap, and the peak ends at 1.11 h
// above the foot.
void PineTree(Paint& p, Vec2 foot, float h, const Color& green, bool snowy) {
  p.RoundRect(foot.x - h * 0.05f, foot.y - h * 0.2f, h * 0.1f, h * 0.2f, 2, Color::Hex(0x5A3A22FF));
  for (int i = 0; i < 3; ++i) {
    const float t = static_cast<float>(i);
    const float y0 = foot.y - h * (0.15f + 0.27f * t), half = h * (0.36f - 0.09f * t);
    const std::vector<Vec2> tri{{foot.x - half, y0}, {foot.x, y0 - h * 0.42f}, {foot.x + half, y0}};
    p.Polygon(tri, Shade(green, 0.85f + 0.1f * t));
    // The cap starts 0.24 h up the tier, where 43 % of the half-width is left, and is 45 % wide,
    // so the snow hangs slightly over the edge.
    if (snowy) p.Polygon({{foot.x - half * 0.45f, y0 - h * 0.24f}, {foot.x, y0 - h * 0.42f}, {foot.x + half * 0.45f, y0 - h * 0.24f}},
                         Color::Hex(0xF2F7FFFF));
  }
}

// Flip mirrors the trunk's lean. The fronds do not use s, so the crown has the same shape either
// way.
void Palm(Paint& p, Vec2 foot, float h, bool flip) {
  const float s = flip ? -1.0f : 1.0f;
  const Vec2 top = foot + Vec2(s * h * 0.25f, -h);
  for (int i = 0; i < 8; ++i) {
    const float t = static_cast<float>(i) / 8.0f;
    // Segments start every 0.125 of the trunk and are 0.13 long, so they overlap a little and show
    // no gaps between the alternating browns.
    const Vec2 a = foot + (top - foot) * t, b = foot + (top - foot) * (t + 0.13f);
    p.Line(a, b, h * 0.09f * (1.0f - t * 0.4f), i % 2 ? Color::Hex(0x8A6238FF) : Color::Hex(0x70502EFF));
  }
  for (int k = 0; k < 6; ++k) {
    const float a = -cp::PI * 0.95f + static_cast<float>(k) * cp::PI * 0.38f;
    // Adding 0.35 to y bends the whole fan downwards, and the extra 0.12 h at the end makes the
    // tips droop further.
    const Vec2 d{std::cos(a), std::sin(a) * 0.6f + 0.35f};
    const Vec2 mid = top + d * (h * 0.28f), end = top + d * (h * 0.5f) + Vec2(0, h * 0.12f);
    p.Line(top, mid, h * 0.08f, Color::Hex(0x2F8A3AFF));
    p.Line(mid, end, h * 0.06f, Color::Hex(0x3FA548FF));
  }
  p.Circle(top + Vec2(0, h * 0.04f), h * 0.045f, Color::Hex(0x5A3A22FF));
}

// --- the backdrops ---

void Meadow(Paint& p) {
  // Works from the top down: sky, far hills, then grass, with an early return for the first two.
  // The vignette is applied to the grass alone.
  Fill(p, [](float x, float y, float u, float v) {
    const float hill = Ridge(u, 0.25f, 0.025f, 3);
    const float far = Ridge(u, 0.215f, 0.03f, 9, 4.0f);
    if (v < far) {
      Color sky = Mix(Color::Hex(0x5FB4EEFF), Color::Hex(0xCDEBFAFF), Smooth(TOP, 0.25f, v));
      const float cloud = Smooth(0.55f, 0.75f, Fbm(x * 0.012f, y * 0.03f, 11));
      return Mix(sky, Color::White(), cloud * 0.85f);
    }
    if (v < hill) return Mix(Color::Hex(0x7DB86AFF), Color::Hex(0x5E9E4EFF), Smooth(far, hill, v));
    // Grass: mown stripes and a fine texture, darker towards the bottom.
    const float depth = Smooth(hill, 0.95f, v);
    Color grass = Mix(Color::Hex(0x5BA844FF), Color::Hex(0x3C7F31FF), depth);
    // Two flat shades 6 % apart, switched by the sign of a slanted wave, give stripes with hard
    // edges.
    const float stripe = std::sin((x * 0.6f + y) * 0.045f) > 0 ? 1.03f : 0.97f;
    grass = Shade(grass, stripe * (0.94f + 0.1f * Fbm(x * 0.05f, y * 0.05f, 5, 2)));
    float pick = 0;
    const float f = Dots(x, y, 22, 2.6f, 0.18f, 21, &pick);
    if (f > 0) {
      // The dot's hash picks one of three petal colours, so a flower has the same colour over its
      // whole disc.
      const Color petal = pick < 0.33f ? Color::Hex(0xFFF6E0FF) : pick < 0.66f ? Color::Hex(0xFFE04DFF) : Color::Hex(0xFF9AC8FF);
      grass = Mix(grass, petal, f * 0.55f);
    }
    return Vignette(grass, u, v);
  });
  for (auto [u, h] : {std::pair{0.14f, 70.0f}, std::pair{0.86f, 56.0f}}) {
    // Round trees on the hills at the sides.
    const Vec2 foot{u * W, Ridge(u, 0.25f, 0.025f, 3) * H + 4};
    p.RoundRect(foot.x - 4, foot.y - h * 0.45f, 8, h * 0.45f, 3, Color::Hex(0x6B4A2BFF));
    p.Circle(foot + Vec2(0, -h * 0.6f), h * 0.32f, Color::Hex(0x3E8A36FF));
    p.Circle(foot + Vec2(-h * 0.12f, -h * 0.7f), h * 0.18f, Color::Hex(0x57A845FF));
  }
}

void Snow(Paint& p) {
  Fill(p, [](float x, float y, float u, float v) {
    // The fmod term is a zigzag that puts summits at 0.15 where u × 3.2 + 0.3 is a whole number,
    // that is near u = 0.22, 0.53 and 0.84, with valleys at 0.24 between them. The two small sines
    // roughen the edge by up to 0.01.
    const float peaks = 0.24f - 0.09f * std::fabs(std::fmod(u * 3.2f + 0.3f, 1.0f) - 0.5f) * 2.0f + 0.006f * std::sin(u * 70.0f) + 0.004f * std::sin(u * 151.0f);
    const float snowline = peaks + 0.03f;
    const float ground = Ridge(u, 0.27f, 0.01f, 7);
    if (v < peaks) {
      Color sky = Mix(Color::Hex(0x9DBFE3FF), Color::Hex(0xE4EEF8FF), Smooth(TOP, 0.26f, v));
      return sky;
    }
    if (v < ground) {
      // Mountains: snow caps over blue-grey rock.
      const float rock = Smooth(snowline - 0.01f, snowline + 0.01f, v) * (0.5f + 0.5f * Fbm(x * 0.05f, y * 0.05f, 8, 2));
      return Mix(Color::Hex(0xF4F8FFFF), Color::Hex(0x7C8FAAFF), rock * 0.8f);
    }
    // The snowfield: soft drifts with blue shadows, a little sparkle.
    const float drift = Fbm(x * 0.008f, y * 0.02f, 13);
    Color snow = Mix(Color::Hex(0xD9E4EFFF), Color::Hex(0xA9BCD3FF), Smooth(0.35f, 0.75f, drift) * 0.7f + Smooth(ground, 0.95f, v) * 0.25f);
    snow = Shade(snow, 0.97f + 0.05f * Fbm(x * 0.08f, y * 0.08f, 3, 2));
    const float glint = Dots(x, y, 14, 1.4f, 0.25f, 17);
    snow = Mix(snow, Color::White(), glint * 0.7f);
    return Vignette(snow, u, v, 0.25f);
  });
  // The feet at 0.29 lie just below the lowest point the ground line can reach, 0.28, so the trees
  // stand on snow.
  for (auto [u, h] : {std::pair{0.13f, 64.0f}, std::pair{0.2f, 44.0f}, std::pair{0.84f, 58.0f}}) PineTree(p, {u * W, 0.29f * H}, h, Color::Hex(0x2E6B4AFF), true);
}

void Lagoon(Paint& p) {
  Fill(p, [](float x, float y, float u, float v) {
    // Sand at the sides, a wavy shore, then water: shallow turquoise to deep teal in the middle.
    const float shore = 0.16f + 0.03f * std::sin(v * 9.0f + 1.0f) + 0.01f * std::sin(v * 23.0f + 2.0f);
    // Positive inside the two shores and negative on the sand at the sides; min folds the picture
    // so that one formula serves both sides.
    const float edge = std::min(u, 1.0f - u) - shore;
    const float top = 0.2f + 0.02f * std::sin(u * 8.0f);
    // Positive on land, negative on water, zero at the shore. At u = 0.1 with the shore at 0.16 it
    // is at least 0.06, sand; in the middle of the picture both terms are negative, water.
    const float land = std::max(-edge, top - v);
    const auto sand = [&] {
      Color c = Mix(Color::Hex(0xF0D9A0FF), Color::Hex(0xD9B97AFF), Fbm(x * 0.04f, y * 0.04f, 6, 2));
      // Foam is strongest at the waterline, 0.6, and gone 0.012 inland, about 4 pixels at the
      // sides. The max is needed because the blend below also asks for sand at slightly negative
      // land.
      if (land < 0.012f) c = Mix(c, Color::White(), 0.6f * (1.0f - std::max(land, 0.0f) / 0.012f));  // foam
      return c;
    };
    const auto water = [&] {
      const float depth = Smooth(0.0f, 0.12f, std::max(0.0f, std::min(-edge, v - top)));
      Color c = Mix(Color::Hex(0x3BB8B4FF), Color::Hex(0x12627EFF), depth);
      // Caustic light: bright thin lines where two ripple fields cross.
      const float n1 = Fbm(x * 0.02f, y * 0.02f, 31), n2 = Fbm(x * 0.02f + 7, y * 0.02f + 3, 37);
      // The sixth power thins the lines: full strength where the sine is 0, but 1/64 once it
      // reaches 0.5.
      const float lines = std::pow(1.0f - std::fabs(std::sin((n1 - n2) * 18.0f)), 6.0f);
      return Mix(c, Color::Hex(0xCFFFF6FF), lines * (0.22f - 0.1f * depth));
    };
    // The shore line is blended over about a pixel, so that it does not stair-step once the
    // backdrop is scaled up to the screen.
    constexpr float BLEND = 1.0f / W;
    // Outside the narrow blend strip just one of the two colours is computed.
    if (land >= BLEND) return Vignette(sand(), u, v);
    if (land <= -BLEND) return Vignette(water(), u, v, 0.25f);
    // Runs from 0, pure water, at -BLEND through 0.5 on the shore itself to 1, pure sand, at
    // +BLEND.
    const float t = (land + BLEND) / (2.0f * BLEND);
    return Mix(Vignette(water(), u, v, 0.25f), Vignette(sand(), u, v), t);
  });
  Palm(p, {0.12f * W, 0.3f * H}, 90, false);
  Palm(p, {0.9f * W, 0.62f * H}, 80, true);
}

void Desert(Paint& p) {
  Fill(p, [](float x, float y, float u, float v) {
    // Flat-topped rocks: the skyline is 0.225, raised to 0.19 between u = 0.56 and 0.80 and to
    // 0.205 between 0.25 and 0.35. The dune line stays at 0.235 or lower in the picture, so a
    // strip of rock shows everywhere.
    const float mesa = 0.225f - (std::fabs(u - 0.68f) < 0.12f ? 0.035f : 0.0f) - (std::fabs(u - 0.3f) < 0.05f ? 0.02f : 0.0f);
    const float dune = Ridge(u, 0.245f, 0.01f, 12, 3.0f);
    if (v < mesa) {
      Color sky = Mix(Color::Hex(0xF59E5AFF), Color::Hex(0xFCE0A4FF), Smooth(TOP, 0.24f, v));
      // Measured in pixels and not in fractions, because W and H differ and the disc would come
      // out as an ellipse.
      const float sun = glm::length(Vec2((u - 0.2f) * W, (v - 0.16f) * H));
      if (sun < 22) return Color::Hex(0xFFF6D0FF);
      return Mix(sky, Color::Hex(0xFFF1C0FF), std::exp(-sun / 40.0f) * 0.6f);
    }
    if (v < dune) return Mix(Color::Hex(0xC0673DFF), Color::Hex(0xA9542FFF), Smooth(mesa, dune, v));
    // Dunes: broad bands of light and shade, with fine ripples on them.
    const float band = std::sin(y * 0.03f + 2.5f * std::sin(x * 0.012f) + Fbm(x * 0.01f, y * 0.01f, 3) * 3.0f);
    Color sand = Mix(Color::Hex(0xE6B86EFF), Color::Hex(0xC48F4EFF), Smooth(-0.2f, 1.0f, band) * 0.6f + Smooth(dune, 0.95f, v) * 0.3f);
    // Using band in the phase makes the fine ripples follow the shape of the dunes.
    sand = Shade(sand, 0.97f + 0.05f * std::sin(y * 0.5f + x * 0.1f + band * 3.0f));
    return Vignette(sand, u, v);
  });
  Cactus(p, {0.16f * W, 0.33f * H}, 70, Color::Hex(0x4E9A45FF));
  Cactus(p, {0.85f * W, 0.28f * H}, 46, Color::Hex(0x4E9A45FF));
  Cactus(p, {0.87f * W, 0.84f * H}, 52, Color::Hex(0x4E9A45FF));
}

void Forest(Paint& p) {
  Fill(p, [](float x, float y, float u, float v) {
    // Moss and fallen leaves under a canopy, light falling through in slanted shafts.
    const float moss = Fbm(x * 0.015f, y * 0.015f, 41);
    Color floor = Mix(Color::Hex(0x3E6B30FF), Color::Hex(0x5A5A2AFF), Smooth(0.4f, 0.7f, moss));
    floor = Shade(floor, 0.92f + 0.14f * Fbm(x * 0.08f, y * 0.08f, 43, 2));
    float pick = 0;
    const float leaf = Dots(x, y, 18, 4.0f, 0.3f, 47, &pick);
    floor = Mix(floor, pick < 0.5f ? Color::Hex(0xA86A2AFF) : Color::Hex(0x8A8A30FF), leaf * 0.35f);
    // The eighth power keeps light near the wave's crest: at a sine of 0.8 just 17 % is left. Half
    // of y added to x slants the shafts.
    const float shaft = std::pow(std::max(0.0f, std::sin((x + y * 0.5f) * 0.018f)), 8.0f);
    floor = Mix(floor, Color::Hex(0xE8F0A0FF), shaft * 0.12f);
    // The canopy at the top and the sides.
    const float canopy = Fbm(x * 0.02f, y * 0.02f, 51);
    // The larger of a top mask and a side mask. The top one falls from full leaves at v = 0.12 to
    // none at 0.27, and the side one grows between 0.86 and 0.97 of the way out from the middle.
    // The noise shifts both limits, which makes the leaf edge ragged.
    const float cover = std::max(Smooth(0.27f, 0.12f, v + (canopy - 0.5f) * 0.12f), Smooth(0.86f, 0.97f, std::fabs(u - 0.5f) * 2.0f + (canopy - 0.5f) * 0.2f));
    const Color leaves = Mix(Color::Hex(0x1E4A22FF), Color::Hex(0x3E7A34FF), Smooth(0.4f, 0.8f, canopy));
    return Vignette(Mix(floor, leaves, cover), u, v, 0.35f);
  });
  for (auto u : {0.14f, 0.87f}) {
    // Trunks at the sides.
    const float x = u * W;
    // The distance is negative inside the trunk, whose half-width waves between 7 and 11 pixels
    // down its length. The box of 14 on either side leaves room for that.
    p.Shape(x - 14, 0.1f * H, x + 14, 0.95f * H, [x](Vec2 q) { return std::fabs(q.x - x) - 9.0f - 2.0f * std::sin(q.y * 0.05f); },
            [x](Vec2 q) { return Mix(Color::Hex(0x6B4A2BFF), Color::Hex(0x3E2A18FF), Smooth(-9, 9, q.x - x)); });
  }
  for (auto [u, v] : {std::pair{0.2f, 0.78f}, std::pair{0.8f, 0.4f}}) {
    // Toadstools at the trunks' feet.
    const Vec2 f{u * W, v * H};
    p.RoundRect(f.x - 3, f.y - 10, 6, 10, 2, Color::Hex(0xF2E6CCFF));
    // Taking the larger of two distances keeps the overlap of both shapes: here a disc cut flat at
    // the bottom, which makes a cap.
    p.Shape(f.x - 12, f.y - 20, f.x + 12, f.y - 8, [f](Vec2 q) { return std::max(SdCircle(q, f + Vec2(0, -8), 11), q.y - (f.y - 9)); },
            [](Vec2) { return Color::Hex(0xD8342AFF); });
    p.Circle(f + Vec2(-4, -14), 2, Color::White());
    p.Circle(f + Vec2(4, -12), 1.6f, Color::White());
  }
}

void Dusk(Paint& p) {
  Fill(p, [](float x, float y, float u, float v) {
    const float hills = Ridge(u, 0.27f, 0.025f, 61, 5.0f);
    if (v < hills) {
      Color sky = Mix(Color::Hex(0x3B2A6BFF), Color::Hex(0xF0894BFF), Smooth(TOP, 0.27f, v));
      // The disc and its glow belong to the sky branch, so the hill line hides whatever part of
      // the sun falls below it.
      const float sun = glm::length(Vec2((u - 0.64f) * W, (v - 0.255f) * H));
      sky = Mix(sky, Color::Hex(0xFFD27AFF), std::exp(-sun / 30.0f) * 0.8f);
      if (sun < 20) sky = Color::Hex(0xFFE8A8FF);
      if (Dots(x, y, 20, 1.3f, 0.2f, 67) > 0 && v < 0.17f) sky = Mix(sky, Color::White(), 0.7f);
      const float cloud = Smooth(0.6f, 0.75f, Fbm(x * 0.01f, y * 0.04f, 69));
      return Mix(sky, Color::Hex(0xB0587AFF), cloud * 0.6f);
    }
    // A field in the last light: dark violet, warmer where the sun still reaches.
    const float warm = std::exp(-std::pow((u - 0.64f) / 0.3f, 2.0f)) * Smooth(0.6f, hills, v);
    Color field = Mix(Color::Hex(0x3E2A48FF), Color::Hex(0x231830FF), Smooth(hills, 0.95f, v));
    field = Mix(field, Color::Hex(0x8A4A4AFF), warm * 0.5f);
    field = Shade(field, 0.94f + 0.12f * Fbm(x * 0.03f, y * 0.06f, 71, 2));
    return Vignette(field, u, v);
  });
}

void Night(Paint& p) {
  Fill(p, [](float x, float y, float u, float v) {
    const float hills = Ridge(u, 0.26f, 0.03f, 81, 4.0f);
    if (v < hills) {
      Color sky = Mix(Color::Hex(0x081030FF), Color::Hex(0x253A70FF), Smooth(TOP, 0.26f, v));
      float pick = 0;
      const float star = Dots(x, y, 12, 1.6f, 0.22f, 83, &pick);
      // The cell's hash also sets the brightness, so stars range from 0.4 to full strength.
      sky = Mix(sky, Color::Hex(0xEAF0FFFF), star * (0.4f + 0.6f * pick));
      const float moon = glm::length(Vec2((u - 0.76f) * W, (v - 0.165f) * H));
      sky = Mix(sky, Color::Hex(0x9FB8FFFF), std::exp(-moon / 30.0f) * 0.35f);
      // A crescent: the disc of 20 pixels minus a disc of 17 centred 8 to the left and 5 lower,
      // which leaves the upper right side lit.
      if (moon < 20 && glm::length(Vec2((u - 0.76f) * W + 8, (v - 0.165f) * H - 5)) > 17) sky = Color::Hex(0xFFF6D8FF);
      return sky;
    }
    // Dark grass in moonlight, fireflies here and there.
    Color ground = Mix(Color::Hex(0x1B2C45FF), Color::Hex(0x101A2CFF), Smooth(hills, 0.95f, v));
    ground = Shade(ground, 0.92f + 0.16f * Fbm(x * 0.03f, y * 0.03f, 85, 2));
    // Squaring the strength draws the glow in towards its centre; at half the radius 0.25 is left
    // instead of 0.5.
    const float fly = Dots(x, y, 40, 6.0f, 0.12f, 87);
    ground = Mix(ground, Color::Hex(0xD8FF7AFF), fly * fly * 0.6f);
    return Vignette(ground, u, v);
  });
}

void Volcano(Paint& p) {
  Fill(p, [](float x, float y, float u, float v) {
    const float cone = 0.27f - std::max(0.0f, 0.11f - std::fabs(u - 0.5f) * 0.45f) + 0.005f * std::sin(u * 40.0f);
    if (v < cone) {
      Color sky = Mix(Color::Hex(0x2A0E12FF), Color::Hex(0x7A2A18FF), Smooth(TOP, 0.27f, v));
      const float smoke = Fbm(x * 0.012f, y * 0.02f, 91);
      sky = Mix(sky, Color::Hex(0x3A2A2AFF), Smooth(0.5f, 0.7f, smoke) * 0.7f);
      const float glow = std::exp(-glm::length(Vec2((u - 0.5f) * W, (v - 0.16f) * H)) / 40.0f);
      return Mix(sky, Color::Hex(0xFF7A2AFF), glow * 0.7f);
    }
    if (v < 0.3f && std::fabs(u - 0.5f) < 0.25f) {
      // The mountain, with a lava run down its front.
      Color rock = Mix(Color::Hex(0x3A2A2AFF), Color::Hex(0x241A1CFF), Smooth(cone, 0.3f, v));
      // A bell curve across the mountain, down to 37 % at 6 pixels from its centre line; the sine
      // swings that line by up to 7 pixels.
      const float run = std::exp(-std::pow((u - 0.5f - 0.02f * std::sin(v * 80.0f)) * 60.0f, 2.0f));
      return Mix(rock, Color::Hex(0xFF8A2AFF), run);
    }
    // Dark basalt cracked by glowing lava, dimmer in the middle where the balls roll.
    const float cracks = std::fabs(Fbm(x * 0.012f, y * 0.012f, 93) - 0.5f);
    // Drops to 0.25 within 0.3 of the middle across and 0.375 of v = 0.55 up and down, and reaches
    // 1 further out, so lava under the paths has at most a quarter of its strength.
    const float calm = 0.25f + 0.75f * Smooth(0.3f, 0.45f, std::max(std::fabs(u - 0.5f), std::fabs(v - 0.55f) * 0.8f));
    Color rock = Shade(Color::Hex(0x2E2426FF), 0.9f + 0.2f * Fbm(x * 0.06f, y * 0.06f, 95, 2));
    const float lava = Smooth(0.025f, 0.0f, cracks);
    rock = Mix(rock, Mix(Color::Hex(0x8A2A0EFF), Color::Hex(0xF09038FF), lava * calm), lava * calm);
    return Vignette(rock, u, v);
  });
}

void Temple(Paint& p) {
  Fill(p, [](float x, float y, float u, float v) {
    // Worn sandstone flags between two rows of pillars, a carved frieze along the top.
    const float tile = 36.0f;
    const float row = std::floor(y / tile);
    // Odd rows are shifted by half a tile, 18 pixels, for a brick pattern. tx and ty give the
    // place within the tile as 0..1.
    const float tx = std::fmod(x + std::fmod(row, 2.0f) * tile * 0.5f, tile) / tile, ty = std::fmod(y, tile) / tile;
    const float edge = std::min(std::min(tx, 1 - tx), std::min(ty, 1 - ty));
    Color c = Mix(Color::Hex(0x9A7A4AFF), Color::Hex(0x6E5432FF), Smooth(0.2f, 0.95f, v));
    // Darkens the joints: the stone reaches full brightness 0.07 of a tile, about 2.5 pixels, in
    // from its edge.
    c = Shade(c, 0.82f + 0.2f * Smooth(0.0f, 0.07f, edge) + 0.14f * Fbm(x * 0.05f, y * 0.05f, 101, 2));
    const float side = std::fabs(u - 0.5f) * 2.0f;
    // Covers the outer 14 % of the picture on either side. The flagstones there are overwritten,
    // not blended.
    if (side > 0.72f) {
      // Pillars, lit from the middle.
      const float k = (side - 0.72f) / 0.28f;
      c = Mix(Color::Hex(0xC8A46AFF), Color::Hex(0x5A4226FF), k);
      c = Shade(c, 0.9f + 0.1f * std::sin(x * 0.6f));
    }
    // Tested after the pillars so that the frieze runs across their tops, closed by a dark ledge
    // from 0.185 to 0.2.
    if (v < 0.2f) {
      const float band = std::sin(x * 0.18f) * std::sin(y * 0.18f);
      c = Mix(Color::Hex(0x7A5A30FF), Color::Hex(0xB8925AFF), 0.5f + 0.5f * band);
      if (v > 0.185f) c = Color::Hex(0x4A3620FF);
    }
    return Vignette(c, u, v, 0.35f);
  });
}

// Ties the name that FindBackdrop matches to the function that paints the whole picture.
struct NamedBackdrop {
  const char* name;
  void (*paint)(Paint&);
};

// The first four are the level ranges' backdrops (BACKDROPS).
const NamedBackdrop BACKDROP_TABLE[] = {{"Meadow", Meadow}, {"Lagoon", Lagoon},   {"Dusk", Dusk},       {"Desert", Desert}, {"Forest", Forest},
                                        {"Snow", Snow},     {"Night", Night},     {"Volcano", Volcano}, {"Temple", Temple}};
// An entry's place in the table is its look number, so inserting or reordering entries changes
// what existing numbers show. The assertion checks the count but not the order.
constexpr int BACKDROP_COUNT = static_cast<int>(std::size(BACKDROP_TABLE));
static_assert(BACKDROP_COUNT >= BACKDROPS);

// --- the decorations (about 1 world unit: 100 pixels) ---

void PaintDecoration(Paint& p, const std::string& name) {
  const Vec2 foot{50, 104};
  const Color shadow{0, 0, 0, 0.28f};
  // Multiplying y by 4 before measuring flattens the circle to an ellipse 34 wide and 8.5 high
  // from its centre. It is drawn first so that the prop stands on it.
  p.Shape(10, 96, 90, 112, [foot](Vec2 q) { return SdCircle((q - foot) * Vec2(1.0f, 4.0f), {0, 0}, 34.0f); }, [shadow](Vec2) { return shadow; }, 8);
  if (name == "Cactus") {
    // A mound of sand: the top of a disc of radius 36 whose centre is 26 below the foot, so it
    // rises 10 pixels and is cut level with the foot.
    p.Shape(18, 88, 82, 110, [foot](Vec2 q) { return std::max(SdCircle(q, foot + Vec2(0, 26), 36), q.y - foot.y); },
            [](Vec2) { return Color::Hex(0xE2B86AFF); });
    Cactus(p, foot + Vec2(0, -2), 90, Color::Hex(0x4FA046FF));
  } else if (name == "Rock") {
    const Color grey = Color::Hex(0x8A8F9CFF);
    for (auto [c, r] : {std::pair{Vec2{38, 78}, 30.0f}, std::pair{Vec2{70, 88}, 20.0f}}) {
      p.Circle(c, r + 3, INK);
      // Cuts the stone flat at 0.6 r below its centre and shades it from 1.25 at the top to 0.85
      // at the cut, with a little noise for grain.
      p.Shape(c.x - r, c.y - r, c.x + r, c.y + r, [c, r](Vec2 q) { return std::max(SdCircle(q, c, r), q.y - (c.y + r * 0.6f)); },
              [c, r, grey](Vec2 q) { return Shade(grey, 1.25f - 0.5f * (q.y - c.y + r) / (2 * r) + 0.1f * Noise(q.x * 0.3f, q.y * 0.3f, 3)); });
      p.Circle(c + Vec2(-r * 0.35f, -r * 0.4f), r * 0.2f, Color::White().WithAlpha(0.3f));
      p.Shape(c.x - r, c.y - r, c.x + r, c.y, [c, r](Vec2 q) { return std::max(SdCircle(q, c, r - 1), q.y - (c.y - r * 0.55f)); },
              [](Vec2) { return Color::Hex(0x5E9A4AC0); });  // moss on top
    }
  } else if (name == "Flower") {
    for (auto [x, h, hex] : {std::tuple{34.0f, 60.0f, 0xFF7AB0FFu}, std::tuple{62.0f, 76.0f, 0xFFD23FFFu}}) {
      const Vec2 base{x, foot.y - 4}, head{x, foot.y - 4 - h};
      p.Line(base, head, 5, Color::Hex(0x3E8A36FF));
      p.Shape(base.x, base.y - h * 0.5f, base.x + 18, base.y - h * 0.3f,
              [base, h](Vec2 q) { return SdCircle(q, base + Vec2(9, -h * 0.4f), 8) + std::fabs(q.y - (base.y - h * 0.4f)) * 0.6f; },
              [](Vec2) { return Color::Hex(0x57A845FF); });
      for (int k = 0; k < 6; ++k) {
        const float a = static_cast<float>(k) * cp::PI / 3.0f;
        // Six petals of radius 8 sit 10 pixels from the head and so overlap; the two circles after
        // the loop cover where they meet.
        p.Circle(head + Vec2(std::cos(a), std::sin(a)) * 10.0f, 8, Color::Hex(hex));
      }
      p.Circle(head, 7, Color::Hex(0xFFF1A0FF));
      p.Circle(head, 4, Color::Hex(0xD8902AFF));
    }
  } else if (name == "Bush") {
    const Color g = Color::Hex(0x3E8A36FF);
    const Vec2 lobes[] = {{28, 80}, {50, 66}, {72, 80}, {50, 86}};
    // The lobes go down in complete passes, ink, leaves, then light, so that no outline is left
    // between overlapping lobes.
    for (Vec2 c : lobes) p.Circle(c, 27, INK);
    for (Vec2 c : lobes) p.Circle(c, 24, g);
    for (Vec2 c : lobes) p.Circle(c + Vec2(-6, -8), 10, Shade(g, 1.3f));
    for (Vec2 b : {Vec2{34, 76}, Vec2{58, 62}, Vec2{66, 86}, Vec2{44, 92}}) p.Circle(b, 4, Color::Hex(0xE8203AFF));
  } else if (name == "Mushroom") {
    p.RoundRect(40, 60, 20, 44, 8, INK);
    p.RoundRect(43, 62, 14, 40, 6, Color::Hex(0xF2E6CCFF));
    // Subtracting 3 from the distance grows the cap by 3 pixels on all sides for the outline; the
    // same shape without it is painted on top.
    p.Shape(8, 18, 92, 70, [](Vec2 q) { return std::max(SdCircle(q, {50, 66}, 42), q.y - 64.0f) - 3.0f; }, [](Vec2) { return INK; });
    p.Shape(8, 18, 92, 70, [](Vec2 q) { return std::max(SdCircle(q, {50, 66}, 42), q.y - 64.0f); },
            [](Vec2 q) { return Mix(Color::Hex(0xF0443AFF), Color::Hex(0xA81E1AFF), (q.y - 24) / 40.0f); });
    for (Vec2 d : {Vec2{36, 42}, Vec2{60, 36}, Vec2{72, 52}, Vec2{24, 56}, Vec2{50, 54}}) p.Circle(d, 5, Color::White());
  } else if (name == "Shell") {
    const Vec2 hinge{50, 100};
    p.Shape(6, 30, 94, 104, [hinge](Vec2 q) { return std::max(SdCircle(q, hinge, 66), q.y - hinge.y) - 3.0f; }, [](Vec2) { return INK; });
    // The sine term pulls the rim in by up to 4 pixels seven times over the half circle, which
    // makes the scallops.
    p.Shape(6, 30, 94, 104, [hinge](Vec2 q) { return std::max(SdCircle(q, hinge, 66) + 4.0f * std::fabs(std::sin(std::atan2(q.y - hinge.y, q.x - hinge.x) * 7.0f)), q.y - hinge.y); },
            [hinge](Vec2 q) { return Mix(Color::Hex(0xFFE6D0FF), Color::Hex(0xF29A8AFF), glm::length(q - hinge) / 66.0f); });
    for (int k = 1; k < 7; ++k) {
      // The ribs stand at multiples of a seventh of the half circle, where the scallop term is
      // zero, so they point at the places where the rim reaches furthest out. The two counts of 7
      // belong together.
      const float a = cp::PI + static_cast<float>(k) * cp::PI / 7.0f;
      p.Line(hinge, hinge + Vec2(std::cos(a), std::sin(a)) * 58.0f, 2.5f, Color::Hex(0xC8705AB0));
    }
    p.RoundRect(38, 94, 24, 10, 4, Color::Hex(0xE8A08AFF));
  } else if (name == "Pine") {
    PineTree(p, foot + Vec2(0, -2), 98, Color::Hex(0x2E7A4AFF), false);
  } else if (name == "Snowman") {
    for (auto [c, r] : {std::pair{Vec2{50, 80}, 24.0f}, std::pair{Vec2{50, 44}, 17.0f}}) {
      p.Circle(c, r + 3, INK);
      p.Shape(c.x - r, c.y - r, c.x + r, c.y + r, [c, r](Vec2 q) { return SdCircle(q, c, r); },
              [c, r](Vec2 q) { return Mix(Color::White(), Color::Hex(0xB8CCE4FF), std::clamp((q.x - c.x + q.y - c.y) / (2 * r) + 0.4f, 0.0f, 1.0f)); });
    }
    p.RoundRect(34, 22, 32, 6, 2, INK);
    p.RoundRect(39, 2, 22, 22, 3, INK);
    p.Circle({44, 40}, 2.5f, INK);
    p.Circle({56, 40}, 2.5f, INK);
    p.Polygon({{50, 45}, {68, 49}, {50, 50}}, Color::Hex(0xFF8A2AFF));
    p.RoundRect(30, 56, 40, 7, 3, Color::Hex(0xE8203AFF));
    for (float y : {72.0f, 84.0f}) p.Circle({50, y}, 2.5f, INK);
  } else if (name == "Palm") {
    Palm(p, foot + Vec2(-10, -2), 70, false);
  }
}

// An entry marked painted needs a branch of the same name in PaintDecoration, or its picture would
// show nothing but the shadow.
struct NamedDecoration {
  const char* name;
  bool painted;  // false: drawn by another picture (Star, Ruby) or a ball's material (Stone)
};
const NamedDecoration DECORATION_TABLE[] = {{"Star", false},  {"Ruby", false},     {"Stone", false},  {"Cactus", true},
                                            {"Rock", true},   {"Flower", true},    {"Bush", true},    {"Mushroom", true},
                                            {"Shell", true},  {"Pine", true},      {"Snowman", true}, {"Palm", true}};

}  // namespace

// Keeps the table's order, so an index into this list is also a look number.
const std::vector<std::string>& BackdropNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& b : BACKDROP_TABLE) v.emplace_back(b.name);
    return v;
  }();
  return names;
}

// Matches the exact spelling, including case. Callers have to test for -1 themselves, because
// Backdrop would clamp it to look 0.
int FindBackdrop(const std::string& name) {
  for (int i = 0; i < BACKDROP_COUNT; ++i)
    if (name == BACKDROP_TABLE[i].name) return i;
  return -1;
}

const cp::Sprite& Backdrop(int n) {
  // One flag a look: the start-up workers paint different looks side by side.
  static std::array<cp::Sprite, BACKDROP_COUNT> cache;
  static std::array<std::once_flag, BACKDROP_COUNT> made;
  // Clamped before either array is indexed: -1 gives look 0 and 20 gives the last one, 8.
  n = std::clamp(n, 0, BACKDROP_COUNT - 1);
  auto& s = cache[static_cast<std::size_t>(n)];
  // The first caller for a look paints it, and others asking for the same look wait until it is
  // done. The array is static, so the returned reference stays valid.
  std::call_once(made[static_cast<std::size_t>(n)], [&s, n] {
    const auto paint = BACKDROP_TABLE[n].paint;
    // The lambda keeps paint by value, so it stays valid if the picture is painted later, as
    // SetPaintOnDemand allows.
    s = cp::Sprite::Of(Painted(W, H, std::string("backdrop ") + BACKDROP_TABLE[n].name, [paint](Paint& p) { paint(p); }), 50.0f);
    s.pivot = {0.5f, 0.5f};
  });
  return s;
}

// Lists the whole table, including the names that are not painted here.
const std::vector<std::string>& DecorationNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& d : DECORATION_TABLE) v.emplace_back(d.name);
    return v;
  }();
  return names;
}

// Looks borrowed from the interface art are returned before the lock is taken. Other names are
// painted on first request and kept; an unknown name or an unpainted one falls through to null, so
// callers must check.
const cp::Sprite* DecorationSprite(const std::string& name) {
  if (name == "Star") return &StarSprite(true);
  if (name == "Ruby") return &IconSprite(Icon::Ruby);
  static std::map<std::string, cp::Sprite> cache;
  static std::mutex mutex;
  // Held while the prop is painted too, so two threads asking for the same name cannot both make
  // it.
  const std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(name);
  if (it != cache.end()) return &it->second;
  for (const auto& d : DECORATION_TABLE) {
    if (!d.painted || name != d.name) continue;
    cp::Sprite s = cp::Sprite::Of(Painted(100, 112, "decoration " + name, [name](Paint& p) { PaintDecoration(p, name); }), 100.0f);
    s.pivot = {0.5f, 0.5f};
    // A map does not move its elements when others are added, so pointers handed out earlier stay
    // valid as the cache grows.
    return &cache.emplace(name, std::move(s)).first->second;
  }
  return nullptr;
}

}  // namespace content::art
