// Item badges, the rain bomb, the hammer, coins and the booster icons.
#include "content/art/Items.h"

#include <array>
#include <cmath>

#include "content/art/Art.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

// Paints the item badges, the falling bomb, the hammer, the coin marker and the booster icons,
// each on first request and kept in a static. DrawSymbol holds one drawing per look; ItemSprite
// puts it on a coloured disc and BoosterIcon uses it bare, so a change there can show in both.
// These two fill their arrays without a lock, so their first calls must come from one thread at a
// time.
constexpr int ITEM_PX = 96;
const Color WHITE = Color::White();
const Color INK = Color::Hex(0x1B1F33FF);

// A smaller ppu makes the same pixels larger in the world. The pivot is a fraction of the picture,
// by default its middle.
cp::Sprite Make(std::shared_ptr<const cp::Image> image, float ppu = PIXELS_PER_UNIT, Vec2 pivot = {0.5f, 0.5f}) {
  cp::Sprite s = cp::Sprite::Of(std::move(image), ppu);
  s.pivot = pivot;
  return s;
}

// A round black bomb with a fuse and a spark, centred at c with radius r (y down).
void DrawBomb(Paint& p, Vec2 c, float r) {
  p.Circle(c, r, Color::Hex(0x23252EFF));
  p.Circle(c + Vec2(-r * 0.35f, -r * 0.35f), r * 0.3f, Color::White().WithAlpha(0.35f));
  p.RoundRect(c.x - r * 0.28f, c.y - r * 1.18f, r * 0.56f, r * 0.4f, r * 0.08f, Color::Hex(0x6B6F80FF));
  p.Line(c + Vec2(0, -r * 1.1f), c + Vec2(r * 0.45f, -r * 1.55f), r * 0.14f, Color::Hex(0xC9A86BFF));
  // The spark reaches 1.6r + 0.42r ≈ 2r above c, so a canvas needs that room: RainBombSprite, with
  // centre y 60 and r 28, paints up to about y = 3.4.
  p.Star(c + Vec2(r * 0.5f, -r * 1.6f), r * 0.42f, r * 0.16f, 8, 0.0f, Color::Hex(0xFFD34DFF));
}

// The badge: a glossy disc in the item's colour with a white rim.
void DrawBadge(Paint& p, const Color& base) {
  const Vec2 c{ITEM_PX * 0.5f, ITEM_PX * 0.5f};
  p.Circle(c + Vec2(0, 3), 44, Color{0, 0, 0, 0.35f}, 3);
  p.Circle(c, 44, WHITE);
  // The face of radius 39 on the white disc of 44 leaves a 5-pixel rim. The colour runs from 1.35
  // times the base at y = 9 to 0.7 times at y = 87.
  p.Shape(6, 6, 90, 90, [c](Vec2 q) { return SdCircle(q, c, 39); },
          [c, base](Vec2 q) { return Mix(Shade(base, 1.35f), Shade(base, 0.7f), std::clamp((q.y - c.y + 39) / 78.0f, 0.0f, 1.0f)); });
  // The gloss fades to alpha 0 at y = 44, where the shape's box cuts the circle, so no edge shows.
  p.Shape(14, 12, 82, 44, [c](Vec2 q) { return SdCircle(q, c + Vec2(0, -14), 26) + 0.0f * q.x; },
          [](Vec2 q) { return Color::White().WithAlpha(0.22f * std::clamp((44 - q.y) / 32.0f, 0.0f, 1.0f)); });
}

void DrawSymbol(Paint& p, ItemLook look, float s) {
  // s scales a 96-pixel layout (the booster icons use 64 pixels).
  auto P = [s](float x, float y) { return Vec2(x * s, y * s); };
  switch (look) {
    case ItemLook::Arrow:
      p.Polygon({P(48, 16), P(70, 42), P(56, 42), P(56, 78), P(40, 78), P(40, 42), P(26, 42)}, WHITE);
      break;
    case ItemLook::Backward:
      p.Polygon({P(46, 28), P(46, 68), P(20, 48)}, WHITE);
      p.Polygon({P(74, 28), P(74, 68), P(48, 48)}, WHITE);
      break;
    case ItemLook::Bomb: DrawBomb(p, P(46, 54), 20 * s); break;
    case ItemLook::Coin:
      p.Circle(P(48, 48), 24 * s, Color::Hex(0xFFC93BFF));
      p.Ring(P(48, 48), 18 * s, 3 * s, Color::Hex(0xC98A12FF));
      p.RoundRect(43 * s, 34 * s, 10 * s, 28 * s, 3 * s, Color::Hex(0xC98A12FF));
      break;
    case ItemLook::Color: {
      // A paint drop over three colour spots.
      p.Circle(P(32, 62), 11 * s, BallColor(0));
      p.Circle(P(48, 68), 11 * s, BallColor(2));
      p.Circle(P(64, 62), 11 * s, BallColor(1));
      // min joins circle and triangle into one drop. With s = 1, at y = 38 the triangle reaches 13
      // to each side and the circle sqrt(14² − 6²) ≈ 12.6, so the outlines nearly meet.
      p.Shape(0, 0, 96 * s, 96 * s,
              [s](Vec2 q) {
                const Vec2 c(48 * s, 44 * s);
                return std::min(SdCircle(q, c, 14 * s), SdPolygon(q, {{48 * s, 14 * s}, {61 * s, 38 * s}, {35 * s, 38 * s}}));
              },
              [](Vec2) { return WHITE; });
      break;
    }
    case ItemLook::Laser:
      p.Line(P(18, 78), P(78, 18), 12 * s, Color::Hex(0xFF4D6DFF), 3);
      p.Line(P(18, 78), P(78, 18), 5 * s, WHITE);
      p.Star(P(78, 18), 12 * s, 4 * s, 4, 45.0f, WHITE);
      break;
    case ItemLook::MultiColor:
      for (int i = 0; i < 6; ++i) {
        // Each wedge covers 60 degrees. Its extra corner at the half angle rounds the rim: for r =
        // 24 the chords come no nearer the centre than 24 cos 15° ≈ 23.2, where one straight chord
        // would cut in to 20.8.
        const float a0 = static_cast<float>(i) * 1.0471976f, a1 = a0 + 1.0471976f;
        const Vec2 c = P(48, 48);
        const float r = 24 * s;
        p.Polygon({c, c + r * Vec2(std::cos(a0), std::sin(a0)), c + r * Vec2(std::cos((a0 + a1) / 2), std::sin((a0 + a1) / 2)),
                   c + r * Vec2(std::cos(a1), std::sin(a1))},
                  BallColor(i));
      }
      p.Ring(P(48, 48), 24 * s, 3 * s, WHITE);
      break;
    case ItemLook::Pause:
      p.RoundRect(30 * s, 26 * s, 13 * s, 44 * s, 3 * s, WHITE);
      p.RoundRect(53 * s, 26 * s, 13 * s, 44 * s, 3 * s, WHITE);
      break;
    case ItemLook::RainBomb:
      for (const Vec2 at : {P(30, 40), P(62, 34), P(48, 66)}) {
        p.Line(at + Vec2(-9 * s, -14 * s), at + Vec2(-3 * s, -4 * s), 3 * s, Color::White().WithAlpha(0.7f));
        DrawBomb(p, at, 9 * s);
      }
      break;
  }
}

Color BadgeColor(ItemLook look) {
  switch (look) {
    case ItemLook::Arrow: return Color::Hex(0x2E9E5BFF);
    case ItemLook::Backward: return Color::Hex(0x3B7BE0FF);
    case ItemLook::Bomb: return Color::Hex(0xE0642EFF);
    case ItemLook::Coin: return Color::Hex(0xD9A21FFF);
    case ItemLook::Color: return Color::Hex(0x9B4FD9FF);
    case ItemLook::Laser: return Color::Hex(0xB8243FFF);
    case ItemLook::MultiColor: return Color::Hex(0x2B3A66FF);
    case ItemLook::Pause: return Color::Hex(0x22A8C4FF);
    case ItemLook::RainBomb: return Color::Hex(0xD94A1FFF);
  }
  // Reached just for a value outside the enum; with no default case above, compilers can warn when
  // a new look is left out.
  return WHITE;
}

}  // namespace

const cp::Sprite& ItemSprite(ItemLook look) {
  // One slot for each of the nine looks, indexed by the enum's value. A new look needs a slot here
  // and a case in DrawSymbol and BadgeColor.
  static std::array<cp::Sprite, 9> sprites;
  cp::Sprite& s = sprites[static_cast<std::size_t>(look)];
  if (!s) {
    s = Make(Painted(ITEM_PX, ITEM_PX, "item", [look](Paint& p) {
      DrawBadge(p, BadgeColor(look));
      DrawSymbol(p, look, 1.0f);
    }));
  }
  return s;
}

const cp::Sprite& ItemGlow() {
  static const cp::Sprite s = Make(Painted(128, 128, "item glow", [](Paint& p) {
    p.Each([](int x, int y) {
      const float d = glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - Vec2(64, 64)) / 64.0f;
      // Squared falloff: the final alpha is 0.8 at the centre, 0.2 halfway out and 0 from 64
      // pixels on.
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      return Color{1.0f, 0.93f, 0.6f, a * a * 0.8f};
    });
  }));
  return s;
}

const cp::Sprite& RainBombSprite() {
  static const cp::Sprite s = Make(Painted(80, 96, "rain bomb", [](Paint& p) {
    DrawBomb(p, {38, 60}, 28);
  }));
  return s;
}

// The pivot lies 0.03 × 160 = 4.8 pixels above the picture's bottom, close to the handle's end at
// y = 156. Using 0.8 of the usual pixels per unit draws it 1.25 times as large.
const cp::Sprite& HammerSprite() {
  static const cp::Sprite s = Make(Painted(96, 160, "hammer", [](Paint& p) {
    p.RoundRect(40, 40, 16, 116, 6, Color::Hex(0x8A5A2BFF));
    p.RoundRect(43, 44, 5, 108, 2, Color::Hex(0xB7834DFF));
    // The head comes after the handle and hides its top end.
    p.RoundRect(8, 6, 80, 44, 10, Color::Hex(0x6E7485FF));
    p.RoundRect(12, 9, 72, 14, 6, Color::Hex(0xA9B0C2FF));
    p.RoundRect(4, 14, 10, 28, 3, Color::Hex(0x4A4F5EFF));
    p.RoundRect(82, 14, 10, 28, 3, Color::Hex(0x4A4F5EFF));
  }), PIXELS_PER_UNIT * 0.8f, {0.5f, 0.03f});
  return s;
}

const cp::Sprite& CoinSprite() {
  static const cp::Sprite s = Make(Painted(40, 40, "coin", [](Paint& p) {
    p.Circle({20, 20}, 18, Color::Hex(0xFFC93BFF));
    p.Ring({20, 20}, 14, 2.5f, Color::Hex(0xC98A12FF));
    p.Circle({15, 14}, 4, Color::White().WithAlpha(0.6f));
  }));
  return s;
}

const cp::Sprite& CountBadge() {
  static const cp::Sprite s = Make(Painted(48, 48, "count badge", [](Paint& p) {
    p.Circle({24, 25}, 22, Color{0, 0, 0, 0.35f}, 2);
    p.Circle({24, 24}, 22, WHITE);
    p.Circle({24, 24}, 19, Color::Hex(0xF0304FFF));
  }), 100.0f);
  return s;
}

const cp::Sprite& BoosterIcon(int id) {
  static std::array<cp::Sprite, 5> icons;
  static const ItemLook looks[5] = {ItemLook::RainBomb, ItemLook::Bomb, ItemLook::MultiColor, ItemLook::Color,
                                    ItemLook::Backward};
  // Out-of-range ids fall to the nearest end: −1 gives the rain bomb, 9 the backward arrows. The
  // position in looks is the booster id.
  const auto i = static_cast<std::size_t>(std::clamp(id, 0, 4));
  if (!icons[i]) {
    const ItemLook look = looks[i];
    icons[i] = Make(Painted(96, 96, "booster icon", [look](Paint& p) { DrawSymbol(p, look, 1.0f); }), 100.0f);
  }
  return icons[i];
}

}  // namespace content::art
