// Boss bodies, their animation tables, the hit and death bursts and the health bar. Every body is
// painted in several stances (at rest, greeting, hurt, dead, shooting, charging a laser, swirling
// away); an animation shows its stance's picture while it plays.
#include "content/art/Bosses.h"

#include <array>
#include <cmath>
#include <functional>
#include <thread>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "content/art/Art.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

// 2.4 world units across: at the 100 pixels a unit of a 720-pixel-wide screen, one picture pixel
// is one screen pixel.
constexpr int SIDE = 240;
constexpr float PPU = 100.0f;
const Color INK = Color::Hex(0x1B1F33FF);
const Color WHITE = Color::White();
constexpr float INK_W = 4.0f;

enum class Stance { Rest, Hello, Hurt, Dead, Shoot, ShootLeft, ShootRight, Charge, Swirl };
constexpr int STANCES = 9;

struct Box {
  float x0, y0, x1, y1;
};
Box Around(Vec2 c, float r) { return {c.x - r, c.y - r, c.x + r, c.y + r}; }
Box Around(Vec2 c, Vec2 r) { return {c.x - r.x, c.y - r.y, c.x + r.x, c.y + r.y}; }
const Box ALL{0, 0, SIDE, SIDE};

// A close estimate of the distance to an ellipse, good enough for soft edges.
float SdEllipse(Vec2 p, Vec2 c, Vec2 r) {
  const Vec2 q = p - c;
  const float k0 = glm::length(q / r), k1 = glm::length(q / (r * r));
  return k1 > 1e-6f ? k0 * (k0 - 1.0f) / k1 : -std::min(r.x, r.y);
}

using Sdf = std::function<float(Vec2)>;
using Fill = std::function<Color(Vec2)>;

// What a painter of one body needs: the canvas, the stance and a tone that every fill goes
// through (a dead boss greys, a hurt one reddens, a swirling one turns violet).
struct Kit {
  Paint& p;
  Stance s;
  Color energy;  // the colour of the boss's magic: shots in its hands, its hit sparks

  bool Is(Stance t) const { return s == t; }
  bool Shooting() const { return s == Stance::Shoot || s == Stance::ShootLeft || s == Stance::ShootRight; }
  // Brows frown in the stances that mean business.
  bool Fierce() const { return s == Stance::Rest || s == Stance::Hello || Shooting() || s == Stance::Charge; }

  Color Tone(Color c) const {
    switch (s) {
      case Stance::Dead: {
        const float l = 0.3f * c.r + 0.55f * c.g + 0.15f * c.b;
        return Mix(c, Color{l * 0.7f, l * 0.72f, l * 0.8f, c.a}, 0.8f);
      }
      case Stance::Hurt: return Mix(c, Color::Hex(0xFF5A5AFF).WithAlpha(c.a), 0.28f);
      case Stance::Charge: return Mix(c, Color::Hex(0xFF3B30FF).WithAlpha(c.a), 0.18f);
      case Stance::Swirl: return Mix(c, Color::Hex(0xB98BFFFF).WithAlpha(c.a), 0.35f);
      default: return c;
    }
  }

  // A filled shape with an ink rim `ink` pixels wide.
  void Part(Box b, const Sdf& sd, const Fill& fill, float ink = INK_W) const {
    if (ink > 0.0f) p.Shape(b.x0 - ink, b.y0 - ink, b.x1 + ink, b.y1 + ink, [&](Vec2 q) { return sd(q) - ink; }, [](Vec2) { return INK; });
    p.Shape(b.x0, b.y0, b.x1, b.y1, sd, [&](Vec2 q) { return Tone(fill(q)); });
  }
  void Plain(Box b, const Sdf& sd, Color c, float ink = INK_W) const {
    Part(b, sd, [c](Vec2) { return c; }, ink);
  }
  // A rounded body colour: lit from the top left, darker below.
  static Fill Lit(Color base, Vec2 centre, float radius) {
    return [=](Vec2 q) {
      const float t = std::clamp((q.y - centre.y) / (2.0f * radius) + 0.5f, 0.0f, 1.0f);
      Color c = Mix(Shade(base, 1.22f), Shade(base, 0.62f), t);
      const Vec2 hi = centre + Vec2(-0.35f, -0.45f) * radius;
      const float h = std::exp(-glm::dot(q - hi, q - hi) / (0.16f * radius * radius));
      return Mix(c, Shade(base, 1.6f), 0.45f * h);
    };
  }

  // An arm from the shoulder to a hand at rest, raised, or half raised when shooting forward.
  // Returns where the hand is.
  Vec2 Arm(int side, Vec2 shoulder, Vec2 rest, Vec2 up, float width, Color color) const {
    const bool raised = Is(Stance::Hello) || (Is(Stance::ShootLeft) && side < 0) || (Is(Stance::ShootRight) && side > 0);
    Vec2 hand = raised ? up : rest;
    if (Is(Stance::Shoot)) hand = Mix2(rest, up, 0.5f) + Vec2(static_cast<float>(side) * 6.0f, 0);
    if (Is(Stance::Dead)) hand = rest + Vec2(static_cast<float>(-side) * 8.0f, 10.0f);
    const Vec2 elbow = Mix2(shoulder, hand, 0.5f) + Vec2(static_cast<float>(side) * width * 0.6f, raised ? 0.0f : width * 0.3f);
    for (auto [a, b] : {std::pair{shoulder, elbow}, std::pair{elbow, hand}}) {
      const Box bx{std::min(a.x, b.x) - width, std::min(a.y, b.y) - width, std::max(a.x, b.x) + width, std::max(a.y, b.y) + width};
      Part(bx, [=](Vec2 q) { return SdSegment(q, a, b) - width * 0.5f; }, Lit(color, Mix2(a, b, 0.5f), width));
    }
    return hand;
  }
  // Whether the hand on `side` holds a shot.
  bool Holds(int side) const {
    return Is(Stance::Shoot) || (Is(Stance::ShootLeft) && side < 0) || (Is(Stance::ShootRight) && side > 0);
  }
  // A glowing ball of the boss's magic in a hand.
  void Orb(Vec2 c, float r) const {
    p.Circle(c, r * 1.7f, energy.WithAlpha(0.45f), r * 0.8f);
    p.Circle(c, r + 2.5f, INK);
    p.Circle(c, r, Shade(energy, 0.85f));
    p.Circle(c + Vec2(-r * 0.3f, -r * 0.3f), r * 0.45f, Shade(energy, 1.6f));
  }

  static Vec2 Mix2(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

  // An eye of radius r. `side` (-1 left, +1 right) slants the brow and the squint.
  void Eye(Vec2 c, float r, int side, Color iris, bool brow = true) const {
    const float sd = static_cast<float>(side);
    switch (s) {
      case Stance::Dead:
        p.Line(c + Vec2(-r, -r) * 0.75f, c + Vec2(r, r) * 0.75f, r * 0.45f, INK);
        p.Line(c + Vec2(-r, r) * 0.75f, c + Vec2(r, -r) * 0.75f, r * 0.45f, INK);
        return;
      case Stance::Hurt:
        // Squeezed shut: a chevron pointing at the nose.
        p.Line(c + Vec2(-sd * r, -r * 0.6f), c + Vec2(sd * r * 0.5f, 0), r * 0.4f, INK);
        p.Line(c + Vec2(sd * r * 0.5f, 0), c + Vec2(-sd * r, r * 0.6f), r * 0.4f, INK);
        return;
      case Stance::Swirl:
        p.Circle(c, r + 2.5f, INK);
        p.Circle(c, r, WHITE);
        p.Ring(c, r * 0.62f, r * 0.16f, INK);
        p.Ring(c, r * 0.26f, r * 0.16f, INK);
        return;
      case Stance::Charge:
        p.Circle(c, r * 2.2f, Color::Hex(0xFF2A1A66), r);
        p.Circle(c, r + 2.5f, INK);
        p.Circle(c, r, Color::Hex(0xFF3A2AFF));
        p.Circle(c, r * 0.45f, Color::Hex(0xFFF0C0FF));
        break;
      default:
        p.Circle(c, r + 2.5f, INK);
        p.Circle(c, r, WHITE);
        p.Circle(c + Vec2(-sd * r * 0.12f, r * 0.22f), r * (Shooting() ? 0.42f : 0.55f), iris);
        p.Circle(c + Vec2(-sd * r * 0.12f, r * 0.22f), r * 0.22f, INK);
        p.Circle(c + Vec2(-r * 0.25f, -r * 0.1f), r * 0.18f, WHITE);
        break;
    }
    if (brow && Fierce())
      p.Line(c + Vec2(sd * r * 1.1f, -r * 1.45f), c + Vec2(-sd * r * 0.9f, -r * 0.95f), r * 0.5f, INK);
  }

  // A mouth centred at c, w wide: its shape follows the stance.
  void Mouth(Vec2 c, float w, Color teeth = WHITE) const {
    const Color inside = Color::Hex(0x5A1020FF), tongue = Color::Hex(0xE8506AFF);
    const float h = w * 0.5f;
    switch (s) {
      case Stance::Rest: {
        // A closed smirk with a row of teeth.
        Part({c.x - w / 2, c.y - h / 4, c.x + w / 2, c.y + h / 4}, [=](Vec2 q) { return SdRoundBox(q, c, {w / 2, h * 0.22f}, h * 0.2f); },
             [=](Vec2 q) { return q.y < c.y ? teeth : inside; }, 3.0f);
        for (int k = -2; k <= 2; ++k) p.Line(c + Vec2(static_cast<float>(k) * w / 6, -h * 0.2f), c + Vec2(static_cast<float>(k) * w / 6, 0), 2, INK);
        break;
      }
      case Stance::Hello:
      case Stance::Shoot:
      case Stance::ShootLeft:
      case Stance::ShootRight: {
        // Wide open: a half moon, teeth along the top, a tongue below.
        const Vec2 r{w / 2, Is(Stance::Hello) ? h * 0.8f : h};
        Part(Around(c, r), [=](Vec2 q) { return std::max(SdEllipse(q, c, r), c.y - h * 0.15f - q.y); },
             [=](Vec2 q) {
               if (q.y < c.y) return teeth;
               return SdCircle(q, c + Vec2(0, r.y * 0.8f), r.x * 0.45f) < 0 ? tongue : inside;
             },
             3.0f);
        for (int k = -2; k <= 2; ++k) p.Line(c + Vec2(static_cast<float>(k) * w / 6, -h * 0.15f), c + Vec2(static_cast<float>(k) * w / 6, 0), 2, INK);
        break;
      }
      case Stance::Charge: {
        // Gritted teeth.
        Part(Around(c, Vec2(w / 2, h * 0.3f)), [=](Vec2 q) { return SdRoundBox(q, c, {w / 2, h * 0.3f}, h * 0.15f); },
             [=](Vec2) { return teeth; }, 3.0f);
        p.Line(c + Vec2(-w / 2, 0), c + Vec2(w / 2, 0), 2, INK);
        for (int k = -3; k <= 3; ++k)
          p.Line(c + Vec2(static_cast<float>(k) * w / 8, -h * 0.3f), c + Vec2(static_cast<float>(k) * w / 8, h * 0.3f), 2, INK);
        break;
      }
      case Stance::Hurt: {
        const Vec2 r{w * 0.28f, h * 0.4f};
        Part(Around(c, r), [=](Vec2 q) { return SdEllipse(q, c, r); }, [=](Vec2) { return inside; }, 3.0f);
        break;
      }
      case Stance::Dead:
        p.Line(c + Vec2(-w / 2, 0), c + Vec2(w / 2, -2), 5, INK);
        p.Circle(c + Vec2(w * 0.18f, h * 0.25f), w * 0.13f, INK);
        p.Circle(c + Vec2(w * 0.18f, h * 0.25f), w * 0.13f - 2.5f, Tone(tongue));
        break;
      case Stance::Swirl: p.Ring(c, w * 0.12f, 4, INK); break;
    }
  }
};

// --- the six bodies (pixels, y down; the picture's centre is the boss's position) ---

const Vec2 C{SIDE * 0.5f, SIDE * 0.5f};

void Shadow(Paint& p, float y = 224.0f, float w = 80.0f) {
  p.Shape(C.x - w - 10, y - 24, C.x + w + 10, y + 24, [=](Vec2 q) { return SdEllipse(q, {C.x, y}, {w, 11.0f}); },
          [](Vec2) { return Color{0, 0, 0, 0.32f}; }, 10.0f);
}

void Giant(const Kit& k) {
  const Color blue = Color::Hex(0x3F7FE8FF), belly = Color::Hex(0xA4CCFFFF), tusk = Color::Hex(0xF4E9CCFF);
  Shadow(k.p);
  for (int sd : {-1, 1}) {
    const float s = static_cast<float>(sd);
    k.Part(Around({C.x + s * 36, 206}, 26), [=](Vec2 q) { return SdRoundBox(q, {C.x + s * 36, 206}, {20, 20}, 10); },
           Kit::Lit(Shade(blue, 0.8f), {C.x + s * 36, 206}, 22));
  }
  for (int sd : {-1, 1}) {
    const float s = static_cast<float>(sd);
    const Vec2 hand = k.Arm(sd, {C.x + s * 66, 112}, {C.x + s * 92, 168}, {C.x + s * 90, 46}, 30, blue);
    k.Part(Around(hand, 24), [=](Vec2 q) { return SdCircle(q, hand, 21); }, Kit::Lit(Shade(blue, 1.1f), hand, 21));
    if (k.Holds(sd)) k.Orb(hand + Vec2(0, -20), 13);
  }
  const Vec2 bc{C.x, 126};
  for (int sd : {-1, 1}) {
    const float s = static_cast<float>(sd);
    const std::vector<Vec2> horn{{C.x + s * 34, 60}, {C.x + s * 62, 20}, {C.x + s * 60, 66}};
    k.Plain({C.x + s * 48 - 24, 14, C.x + s * 48 + 24, 72}, [horn](Vec2 q) { return SdPolygon(q, horn); }, tusk);
  }
  k.Part(Around(bc, Vec2(86, 90)), [=](Vec2 q) { return SdEllipse(q, bc, {82, 86}); }, Kit::Lit(blue, bc, 86));
  k.Part(Around({C.x, 160}, 52), [](Vec2 q) { return SdEllipse(q, {C.x, 162}, {50, 40}); }, Kit::Lit(belly, {C.x, 162}, 44), 0);
  k.Eye({C.x - 27, 98}, 15, -1, Color::Hex(0xE8402AFF));
  k.Eye({C.x + 27, 98}, 15, 1, Color::Hex(0xE8402AFF));
  k.Mouth({C.x, 134}, 62, tusk);
  // Tusks from the lower jaw.
  if (!k.Is(Stance::Swirl))
    for (int sd : {-1, 1}) {
      const float s = static_cast<float>(sd);
      const Vec2 base{C.x + s * 25, 140};
      k.Plain(Around(base, 18), [=](Vec2 q) { return SdPolygon(q, {base + Vec2(-6, 0), base + Vec2(s * 3, -18), base + Vec2(6, 0)}); }, tusk, 2.5f);
    }
}

void Shapeshifter(const Kit& k) {
  const Color robe = Color::Hex(0x8B4CF0FF), hood = Color::Hex(0x1E0B3AFF), skin = Color::Hex(0x9FE8B0FF);
  Shadow(k.p, 226, 64);
  for (int sd : {-1, 1}) {
    const float s = static_cast<float>(sd);
    const Vec2 hand = k.Arm(sd, {C.x + s * 56, 126}, {C.x + s * 94, 166}, {C.x + s * 94, 48}, 24, Shade(robe, 0.85f));
    k.Part(Around(hand, 16), [=](Vec2 q) { return SdCircle(q, hand, 12); }, Kit::Lit(skin, hand, 12), 3.0f);
    for (int c = -1; c <= 1; ++c)
      k.p.Line(hand + Vec2(static_cast<float>(c) * 6, -8), hand + Vec2(static_cast<float>(c) * 9 + s * 3, -20), 4, INK);
    if (k.Holds(sd)) k.Orb(hand + Vec2(0, -24), 12);
  }
  // A hooded robe with a wavy hem: a ghost's body with a wizard's point.
  const std::vector<Vec2> tip{{C.x - 62, 96}, {C.x + 10, 30}, {C.x + 44, 6}, {C.x + 34, 40}, {C.x + 60, 96}};
  const auto robeSd = [&tip](Vec2 q) {
    const float top = SdCircle(q, {C.x, 118}, 74);
    const float hem = 206.0f + 9.0f * std::sin((q.x - C.x) * 0.14f);
    const float skirt = std::max(std::fabs(q.x - C.x) - 74.0f + (q.y - 118) * -0.12f, std::max(118.0f - q.y, q.y - hem));
    const float point = SdPolygon(q, tip);
    return std::min({top, skirt, point});
  };
  k.Part(ALL, robeSd, Kit::Lit(robe, {C.x, 120}, 96));
  // The dark inside of the hood, where only the eyes show.
  k.Part(Around({C.x, 116}, 56), [](Vec2 q) { return SdEllipse(q, {C.x, 118}, {50, 44}); },
         [hood](Vec2 q) { return Mix(Shade(hood, 1.5f), hood, std::clamp((q.y - 80) / 70.0f, 0.0f, 1.0f)); }, 3.0f);
  const Color glow = Color::Hex(0xFFE066FF);
  k.Eye({C.x, 110}, 16, 1, glow, false);
  k.Eye({C.x - 30, 100}, 9, -1, glow);
  k.Eye({C.x + 30, 100}, 9, 1, glow);
  k.Mouth({C.x, 140}, 44, Color::Hex(0xC8FFD8FF));
  // A rune on the belt.
  k.p.Ring({C.x, 182}, 13, 4, k.Tone(k.energy));
  k.p.Star({C.x, 182}, 8, 3, 4, 45, k.Tone(k.energy));
}

void SkullKing(const Kit& k) {
  const Color bone = Color::Hex(0xF1EBD8FF), cape = Color::Hex(0x8A2444FF), gold = Color::Hex(0xFFC93CFF);
  Shadow(k.p);
  const std::vector<Vec2> outer{{C.x - 64, 104}, {C.x + 64, 104}, {C.x + 104, 218}, {C.x - 104, 218}};
  const std::vector<Vec2> inner{{C.x - 40, 130}, {C.x + 40, 130}, {C.x + 62, 214}, {C.x - 62, 214}};
  k.Part({C.x - 110, 96, C.x + 110, 224}, [&outer](Vec2 q) { return SdPolygon(q, outer) - 4.0f; }, Kit::Lit(cape, {C.x, 150}, 90));
  k.Plain({C.x - 66, 126, C.x + 66, 218}, [&inner](Vec2 q) { return SdPolygon(q, inner); }, Shade(cape, 0.55f), 0);
  for (int sd : {-1, 1}) {
    const float s = static_cast<float>(sd);
    const Vec2 hand = k.Arm(sd, {C.x + s * 58, 138}, {C.x + s * 94, 186}, {C.x + s * 94, 58}, 13, bone);
    k.Part(Around(hand, 16), [=](Vec2 q) { return SdCircle(q, hand, 11); }, Kit::Lit(bone, hand, 11), 3.0f);
    if (k.Holds(sd)) {
      // A little skull to throw, glowing green.
      const Vec2 sk = hand + Vec2(0, -22);
      k.p.Circle(sk, 22, k.energy.WithAlpha(0.3f), 10);
      k.Plain(Around(sk, 16), [=](Vec2 q) { return SdCircle(q, sk, 13); }, bone, 3.0f);
      k.p.Circle(sk + Vec2(-5, 0), 3.5f, k.energy);
      k.p.Circle(sk + Vec2(5, 0), 3.5f, k.energy);
    }
  }
  // The jaw drops open when it shouts.
  const float drop = (k.Shooting() || k.Is(Stance::Hello)) ? 14.0f : k.Is(Stance::Dead) ? 8.0f : 0.0f;
  const Vec2 jaw{C.x, 152 + drop};
  k.Part(Around(jaw, Vec2(50, 30)), [=](Vec2 q) { return SdRoundBox(q, jaw, {42, 22}, 12); }, Kit::Lit(bone, jaw, 30));
  for (int t = -3; t <= 3; ++t) k.p.Line(jaw + Vec2(static_cast<float>(t) * 10, -20), jaw + Vec2(static_cast<float>(t) * 10, -8), 3, INK);
  const Vec2 head{C.x, 98};
  k.Part(Around(head, 70), [=](Vec2 q) { return std::min(SdCircle(q, head, 64), SdRoundBox(q, {C.x, 134}, {40, 12}, 8)); },
         Kit::Lit(bone, head, 64));
  for (int t = -3; t <= 3; ++t) k.p.Line({C.x + static_cast<float>(t) * 10, 128}, {C.x + static_cast<float>(t) * 10, 144}, 3, INK);
  // Deep sockets with a glow inside.
  for (int sd : {-1, 1}) {
    const float s = static_cast<float>(sd);
    const Vec2 e{C.x + s * 26, 100};
    k.p.Circle(e, 19, INK);
    if (k.Is(Stance::Dead)) {
      k.p.Line(e + Vec2(-9, -9), e + Vec2(9, 9), 5, Shade(bone, 0.6f));
      k.p.Line(e + Vec2(-9, 9), e + Vec2(9, -9), 5, Shade(bone, 0.6f));
    } else {
      const Color g = k.Is(Stance::Charge) ? Color::Hex(0xFF3A2AFF) : k.Is(Stance::Swirl) ? Color::Hex(0xD0A0FFFF) : k.energy;
      const float r = k.Is(Stance::Hurt) ? 3.5f : 7.0f;
      k.p.Circle(e + Vec2(0, 3), r * 2.2f, g.WithAlpha(0.35f), r);
      k.p.Circle(e + Vec2(0, 3), r, g);
      k.p.Circle(e + Vec2(-2, 1), r * 0.35f, WHITE);
    }
    if (k.Fierce()) k.p.Line(e + Vec2(s * 22, -26), e + Vec2(-s * 16, -16), 7, INK);
  }
  k.p.Polygon({{C.x, 114}, {C.x - 8, 126}, {C.x + 8, 126}}, INK);
  // A crack over one brow, and more when it is hurt.
  k.p.Line({C.x + 30, 40}, {C.x + 22, 60}, 3, INK);
  k.p.Line({C.x + 22, 60}, {C.x + 30, 72}, 3, INK);
  // A golden crown with three gems.
  const std::vector<Vec2> points{{C.x - 46, 36}, {C.x - 50, 4}, {C.x - 26, 24}, {C.x, 4}, {C.x + 26, 24}, {C.x + 50, 4}, {C.x + 46, 36}};
  const Sdf crown = [&points](Vec2 q) { return std::min(SdRoundBox(q, {C.x, 40}, {46, 9}, 3), SdPolygon(q, points)); };
  k.Part({C.x - 60, 0, C.x + 60, 56}, crown, Kit::Lit(gold, {C.x, 30}, 40));
  for (auto [dx, hex] : {std::pair{-26.0f, 0xE8203AFFu}, std::pair{0.0f, 0x2ECC71FFu}, std::pair{26.0f, 0x3D8BFFFFu}}) {
    k.p.Circle({C.x + dx, 40}, 6.5f, INK);
    k.p.Circle({C.x + dx, 40}, 4.5f, k.Tone(Color::Hex(hex)));
  }
}

void LaserDroid(const Kit& k) {
  const Color steel = Color::Hex(0xA9B6CBFF), dark = Color::Hex(0x4C5870FF), orange = Color::Hex(0xFF9A2EFF);
  Shadow(k.p, 228, 58);
  if (!k.Is(Stance::Dead)) {
    // Hover jets.
    for (int sd : {-1, 1}) {
      const Vec2 j{C.x + static_cast<float>(sd) * 30, 200};
      k.p.Polygon({j + Vec2(-12, 0), j + Vec2(0, 30), j + Vec2(12, 0)}, Color::Hex(0xFF8A2ACC));
      k.p.Polygon({j + Vec2(-6, 0), j + Vec2(0, 18), j + Vec2(6, 0)}, Color::Hex(0xFFF0A0FF));
    }
  }
  for (int sd : {-1, 1}) {
    const float s = static_cast<float>(sd);
    const Vec2 hand = k.Arm(sd, {C.x + s * 66, 132}, {C.x + s * 96, 176}, {C.x + s * 94, 56}, 16, dark);
    // A cannon for a hand, its muzzle glowing when it fires.
    k.Part(Around(hand, 20), [=](Vec2 q) { return SdRoundBox(q, hand, {14, 14}, 5); }, Kit::Lit(steel, hand, 14));
    const Vec2 muzzle = hand + Vec2(0, k.Holds(sd) ? -12.0f : 12.0f);
    k.p.Circle(muzzle, 6, INK);
    if (k.Holds(sd)) k.Orb(muzzle + Vec2(0, -10), 9);
  }
  // The body: a rounded wedge with an orange band and rivets.
  const std::vector<Vec2> wedge{{C.x - 62, 112}, {C.x + 62, 112}, {C.x + 44, 194}, {C.x - 44, 194}};
  k.Part({C.x - 72, 102, C.x + 72, 204}, [&wedge](Vec2 q) { return SdPolygon(q, wedge) - 8.0f; }, Kit::Lit(steel, {C.x, 150}, 70));
  k.Plain({C.x - 60, 146, C.x + 60, 162}, [](Vec2 q) { return SdRoundBox(q, {C.x, 154}, {54, 6}, 3); }, orange, 0);
  for (int r = -2; r <= 2; ++r) k.p.Circle({C.x + static_cast<float>(r) * 22, 176}, 3, k.Tone(dark));
  // Antennae with lamps.
  for (int sd : {-1, 1}) {
    const float s = static_cast<float>(sd);
    k.p.Line({C.x + s * 30, 54}, {C.x + s * 44, 18}, 7, INK);
    k.p.Line({C.x + s * 30, 54}, {C.x + s * 44, 18}, 3, k.Tone(steel));
    k.p.Circle({C.x + s * 44, 16}, 8, INK);
    k.p.Circle({C.x + s * 44, 16}, 5.5f, k.Is(Stance::Dead) ? Color::Hex(0x555555FF) : k.Tone(orange));
  }
  // A dome head with a dark visor and one big laser lens.
  k.Part(Around({C.x, 96}, 66), [](Vec2 q) { return std::max(SdCircle(q, {C.x, 104}, 62), q.y - 122.0f); }, Kit::Lit(Shade(steel, 1.1f), {C.x, 90}, 62));
  k.Plain({C.x - 58, 74, C.x + 58, 116}, [](Vec2 q) { return SdRoundBox(q, {C.x, 95}, {52, 17}, 14); }, Color::Hex(0x1A2238FF), 3.0f);
  k.p.Line({C.x - 40, 84}, {C.x - 20, 84}, 3, WHITE.WithAlpha(0.4f));
  const Vec2 lens{C.x, 95};
  switch (k.s) {
    case Stance::Dead:
      k.p.Circle(lens, 15, Color::Hex(0x3A3A44FF));
      k.p.Line(lens + Vec2(-10, -8), lens + Vec2(4, 2), 3, WHITE.WithAlpha(0.7f));
      k.p.Line(lens + Vec2(4, 2), lens + Vec2(-2, 12), 3, WHITE.WithAlpha(0.7f));
      break;
    case Stance::Swirl:
      k.p.Circle(lens, 15, WHITE);
      k.p.Ring(lens, 9, 3, INK);
      k.p.Ring(lens, 3.5f, 3, INK);
      break;
    default: {
      const bool hot = k.Is(Stance::Charge) || k.Shooting();
      const float r = k.Is(Stance::Hurt) ? 8.0f : 14.0f;
      k.p.Circle(lens, r * (hot ? 3.0f : 1.8f), Color::Hex(0xFF3030FF).WithAlpha(hot ? 0.55f : 0.3f), r);
      k.p.Circle(lens, r, Color::Hex(0xFF3030FF));
      k.p.Circle(lens, r * 0.5f, Color::Hex(0xFFD0C0FF));
      break;
    }
  }
  // A speaker grille for a mouth.
  const bool open = k.Shooting() || k.Is(Stance::Hello) || k.Is(Stance::Charge);
  k.Plain({C.x - 30, 124, C.x + 30, 142}, [](Vec2 q) { return SdRoundBox(q, {C.x, 133}, {24, 7}, 4); }, open ? Color::Hex(0xFFB040FF) : dark, 3.0f);
  for (int g = -2; g <= 2; ++g) k.p.Line({C.x + static_cast<float>(g) * 9, 128}, {C.x + static_cast<float>(g) * 9, 138}, 2, INK);
}

void IceQueen(const Kit& k) {
  const Color gown = Color::Hex(0x4FA8E8FF), skin = Color::Hex(0xD8F1FFFF), hair = Color::Hex(0xEAF8FFFF);
  const Color crystal = Color::Hex(0x9FE9FFFF), lips = Color::Hex(0x8A3FD1FF);
  Shadow(k.p, 226, 86);
  // A wide gown with a scalloped hem.
  const std::vector<Vec2> skirt{{C.x - 30, 120}, {C.x + 30, 120}, {C.x + 104, 226}, {C.x - 104, 226}};
  k.Part({C.x - 106, 116, C.x + 106, 224}, [&skirt](Vec2 q) {
           const float hem = 214.0f + 6.0f * std::cos((q.x - C.x) * 0.2f);
           return std::max(SdPolygon(q, skirt), q.y - hem);
         },
         [gown](Vec2 q) { return Mix(Shade(gown, 1.3f), Shade(gown, 0.55f), std::clamp((q.y - 120) / 110.0f, 0.0f, 1.0f)); });
  for (int f = -2; f <= 2; ++f) k.p.Line({C.x + static_cast<float>(f) * 8, 132}, {C.x + static_cast<float>(f) * 34, 212}, 2.5f, k.Tone(Shade(gown, 1.5f)).WithAlpha(0.6f));
  for (int sd : {-1, 1}) {
    const float s = static_cast<float>(sd);
    const Vec2 hand = k.Arm(sd, {C.x + s * 26, 130}, {C.x + s * 74, 176}, {C.x + s * 96, 54}, 12, skin);
    k.Part(Around(hand, 10), [=](Vec2 q) { return SdCircle(q, hand, 7); }, Kit::Lit(skin, hand, 7), 3.0f);
    if (k.Holds(sd)) {
      // An icicle to throw.
      const Vec2 t = hand + Vec2(0, -14);
      k.p.Circle(t, 22, k.energy.WithAlpha(0.35f), 10);
      k.Plain(Around(t, 24), [=](Vec2 q) { return SdPolygon(q, {t + Vec2(0, -22), t + Vec2(8, 0), t + Vec2(0, 10), t + Vec2(-8, 0)}); }, crystal, 3.0f);
    }
  }
  // Hair of ice shards behind the head.
  // Long hair falling to the shoulders, frozen into shards on top.
  std::vector<std::vector<Vec2>> shards;
  for (int i = 0; i < 5; ++i) {
    const float a = -cp::PI * (0.82f - 0.16f * static_cast<float>(i));
    const Vec2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
    const Vec2 base{C.x, 96};
    shards.push_back({base + side * 14.0f, base + dir * (i % 2 ? 62.0f : 72.0f), base - side * 14.0f});
  }
  k.Part(Around({C.x, 110}, 80), [&shards](Vec2 q) {
           float d = std::min(SdEllipse(q, {C.x, 100}, {52, 54}), std::min(SdRoundBox(q, {C.x - 38, 134}, {17, 34}, 15), SdRoundBox(q, {C.x + 38, 134}, {17, 34}, 15)));
           for (const auto& s : shards) d = std::min(d, SdPolygon(q, s));
           return d;
         },
         Kit::Lit(hair, {C.x, 80}, 70));
  k.Part(Around({C.x, 96}, 48), [](Vec2 q) { return SdEllipse(q, {C.x, 98}, {40, 44}); }, Kit::Lit(skin, {C.x, 98}, 42));
  // A crown of three crystals.
  for (auto [dx, top, half] : {std::tuple{0.0f, 6.0f, 11.0f}, std::tuple{-24.0f, 24.0f, 8.0f}, std::tuple{24.0f, 24.0f, 8.0f}}) {
    const Vec2 b{C.x + dx, 58};
    k.Part(Around(b, 56), [=](Vec2 q) { return SdPolygon(q, {b + Vec2(-half, 0), {b.x, top}, b + Vec2(half, 0), b + Vec2(0, 8)}); },
           [=](Vec2 q) { return Mix(Shade(crystal, 1.4f), Shade(crystal, 0.8f), std::clamp((q.x - b.x + half) / (2 * half), 0.0f, 1.0f)); },
           3.0f);
  }
  k.Eye({C.x - 16, 98}, 10, -1, Color::Hex(0x7A3FD8FF));
  k.Eye({C.x + 16, 98}, 10, 1, Color::Hex(0x7A3FD8FF));
  if (!k.Is(Stance::Dead) && !k.Is(Stance::Hurt))
    for (int sd : {-1, 1}) {
      const float s = static_cast<float>(sd);
      k.p.Line({C.x + s * 22, 92}, {C.x + s * 30, 86}, 2.5f, INK);  // lashes
    }
  k.Mouth({C.x, 122}, 24, WHITE);
  if (k.Is(Stance::Rest)) k.p.Line({C.x - 10, 120}, {C.x + 10, 120}, 4, k.Tone(lips));
  // A snowflake brooch.
  for (int a = 0; a < 3; ++a) {
    const float t = static_cast<float>(a) * cp::PI / 3.0f;
    const Vec2 d{std::cos(t) * 10, std::sin(t) * 10};
    k.p.Line(Vec2{C.x, 146} - d, Vec2{C.x, 146} + d, 3, k.Tone(WHITE));
  }
}

void CakeMonster(const Kit& k) {
  const Color pink = Color::Hex(0xFF8FC8FF), sponge = Color::Hex(0xD08C48FF), cream = Color::Hex(0xFFF3E0FF);
  const Color cherry = Color::Hex(0xE8203AFF);
  Shadow(k.p, 228, 90);
  for (int sd : {-1, 1}) {
    const float s = static_cast<float>(sd);
    const Vec2 hand = k.Arm(sd, {C.x + s * 78, 168}, {C.x + s * 98, 204}, {C.x + s * 96, 82}, 18, Shade(pink, 0.85f));
    k.Part(Around(hand, 16), [=](Vec2 q) { return SdCircle(q, hand, 13); }, Kit::Lit(cream, hand, 13), 3.0f);
    k.p.Ring(hand, 6, 3, k.Tone(pink));
    if (k.Holds(sd)) {
      // A bomb ball with a lit fuse.
      const Vec2 b = hand + Vec2(0, -24);
      k.Plain(Around(b, 16), [=](Vec2 q) { return SdCircle(q, b, 13); }, Color::Hex(0x2A2A36FF), 3.0f);
      k.p.Circle(b + Vec2(-4, -4), 4, WHITE.WithAlpha(0.5f));
      k.p.Star(b + Vec2(6, -16), 8, 3, 7, 0, Color::Hex(0xFFD34DFF));
    }
  }
  // The bottom layer: sponge with a cream filling.
  const Vec2 lo{C.x, 178}, hi{C.x, 112};
  k.Part(Around(lo, Vec2(96, 46)), [=](Vec2 q) { return SdRoundBox(q, lo, {90, 40}, 14); }, Kit::Lit(sponge, lo, 60));
  k.Plain({lo.x - 90, 186, lo.x + 90, 198}, [=](Vec2 q) { return SdRoundBox(q, {lo.x, 192}, {88, 5}, 4); }, cream, 0);
  // The top layer: pink icing dripping onto the one below.
  k.Part(Around(hi, Vec2(74, 60)), [=](Vec2 q) {
           float d = SdRoundBox(q, hi, {68, 34}, 16);
           for (int i = 0; i < 6; ++i) {
             const float x = hi.x - 55 + static_cast<float>(i) * 22;
             d = std::min(d, SdRoundBox(q, {x, 150.0f + (i % 2) * 6}, {7, 8.0f + (i % 2) * 6}, 7));
           }
           return d;
         },
         Kit::Lit(pink, hi, 50));
  // Sprinkles.
  const Color bits[] = {Color::Hex(0xFFE14DFF), Color::Hex(0x5CD2FFFF), Color::Hex(0x7CFF8AFF), WHITE};
  for (int i = 0; i < 8; ++i) {
    const Vec2 at{hi.x - 52 + static_cast<float>(i * 37 % 104), 88.0f + static_cast<float>(i * 23 % 44)};
    if (std::fabs(at.x - hi.x) < 42 && at.y > 96 && at.y < 122) continue;  // keep the eyes clear
    const float a = static_cast<float>(i) * 1.3f;
    k.p.Line(at, at + Vec2(std::cos(a) * 7, std::sin(a) * 7), 4, k.Tone(bits[i % 4]));
  }
  // Candles and a cherry on top.
  for (int sd : {-1, 1}) {
    const float x = C.x + static_cast<float>(sd) * 38;
    k.Plain({x - 8, 48, x + 8, 80}, [=](Vec2 q) { return SdRoundBox(q, {x, 66}, {5, 14}, 2); }, cream, 3.0f);
    k.p.Line({x - 5, 62}, {x + 5, 56}, 2.5f, k.Tone(Color::Hex(0x5CD2FFFF)));
    k.p.Line({x - 5, 72}, {x + 5, 66}, 2.5f, k.Tone(Color::Hex(0x5CD2FFFF)));
    if (k.Is(Stance::Dead)) {
      k.p.Circle({x + 3, 40}, 5, Color{0.5f, 0.5f, 0.55f, 0.5f}, 3);
    } else {
      k.p.Circle({x, 44}, 9, Color::Hex(0xFFB03066), 5);
      k.p.Polygon({{x - 4, 50}, {x, 36}, {x + 4, 50}}, Color::Hex(0xFFD34DFF));
    }
  }
  k.p.Line({C.x, 66}, {C.x + 8, 48}, 4, INK);
  k.Part(Around({C.x, 72}, 16), [](Vec2 q) { return SdCircle(q, {C.x, 72}, 12); }, Kit::Lit(cherry, {C.x, 72}, 12), 3.0f);
  k.Eye({C.x - 24, 108}, 14, -1, Color::Hex(0x6B3A22FF));
  k.Eye({C.x + 24, 108}, 14, 1, Color::Hex(0x6B3A22FF));
  k.Mouth({C.x, 172}, 96, cream);
}

// --- what every stance adds over the body ---

void Before(const Kit& k) {
  if (k.Is(Stance::Charge))
    k.p.Each([](int x, int y) {
      const float d = glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - C) / (SIDE * 0.5f);
      const float g = std::clamp(1.0f - d, 0.0f, 1.0f);
      return Color::Hex(0xFF2A1AFF).WithAlpha(0.75f * g * g);
    });
}

void After(const Kit& k, unsigned seed) {
  Paint& p = k.p;
  switch (k.s) {
    case Stance::Charge:
      // Sparks drawn in towards the lens.
      for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * cp::PI / 4.0f + 0.3f;
        const Vec2 d{std::cos(a), std::sin(a)};
        p.Line(C + d * 96.0f, C + d * 112.0f, 4, Color::Hex(0xFFE0A0FF));
      }
      break;
    case Stance::Hurt:
      // A burst where the ball struck.
      p.Star({C.x + 62, 64}, 26, 11, 8, 10, Color::Hex(0xFFF2A0FF));
      p.Star({C.x + 62, 64}, 14, 6, 8, 10, WHITE);
      p.Circle({C.x - 58, 60}, 6, Color::Hex(0x8FD8FFFF));  // a drop of sweat
      break;
    case Stance::Dead:
      // Cracks, and smoke rising off the top.
      p.Line({C.x - 20, 150}, {C.x - 4, 170}, 3, INK);
      p.Line({C.x - 4, 170}, {C.x - 16, 190}, 3, INK);
      p.Line({C.x + 40, 120}, {C.x + 24, 140}, 3, INK);
      for (int i = 0; i < 5; ++i) {
        const float t = static_cast<float>(i);
        p.Circle({C.x - 50 + t * 25 + Noise(t, 1, seed) * 10, 22 + Noise(t, 2, seed) * 14}, 12 + 4 * Noise(t, 3, seed),
                 Color{0.42f, 0.42f, 0.46f, 0.55f}, 6);
      }
      p.Star({C.x - 40, 30}, 9, 4, 5, 0, Color::Hex(0xFFE066FF));
      p.Star({C.x + 44, 34}, 7, 3, 5, 20, Color::Hex(0xFFE066FF));
      break;
    case Stance::Swirl:
      // A violet vortex swallowing the body.
      p.Each([](int x, int y) {
        const Vec2 d = (Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - C) / (SIDE * 0.5f);
        const float r = glm::length(d);
        if (r > 1.0f) return Color::Clear();
        const float arm = 0.5f + 0.5f * std::sin(3.0f * std::atan2(d.y, d.x) + r * 14.0f);
        const float a = std::pow(arm, 3.0f) * (1.0f - r) * 1.3f;
        return Mix(Color::Hex(0x7A3CFFFF), Color::Hex(0xF0E0FFFF), arm * (1.0f - r)).WithAlpha(std::clamp(a, 0.0f, 0.8f));
      });
      break;
    default: break;
  }
}

// --- the looks ---

struct LookArt {
  const char* name;
  BossLook look;
  void (*paint)(const Kit&);
  std::uint32_t energy;  // its magic's colour
  bool hovers;           // idles with a bob rather than a breath
};

const LookArt LOOKS[] = {
    {"Giant", BossLook::Giant, Giant, 0x6FD0FFFF, false},
    {"Shapeshifter", BossLook::Shapeshifter, Shapeshifter, 0x7CFFB0FF, true},
    {"SkullKing", BossLook::SkullKing, SkullKing, 0x5CFF8AFF, false},
    {"LaserDroid", BossLook::LaserDroid, LaserDroid, 0xFF4A3AFF, true},
    {"IceQueen", BossLook::IceQueen, IceQueen, 0x9FEFFFFF, false},
    {"CakeMonster", BossLook::CakeMonster, CakeMonster, 0xFF6FB5FF, false},
};

const LookArt& ArtOf(BossLook look) {
  for (const LookArt& l : LOOKS)
    if (l.look == look) return l;
  return LOOKS[0];
}

cp::Sprite Picture(const LookArt& art, Stance stance) {
  const std::string name = std::string("boss ") + art.name + " " + std::to_string(static_cast<int>(stance));
  const LookArt* a = &art;  // the table lives for the run
  cp::Sprite s = cp::Sprite::Of(PaintedLater(SIDE, SIDE, name, [a, stance](Paint& p) {
    const Kit k{p, stance, Color::Hex(a->energy)};
    Before(k);
    a->paint(k);
    After(k, static_cast<unsigned>(a->look) + 7u);
  }), PPU);
  s.pivot = {0.5f, 0.5f};
  return s;
}

// Every picture and the animation table of one look, made together the first time it is asked for.
// The body at rest is painted as the other art is (at once, unless painting waits for demand); the
// other stances, shown only once the fight is on, are painted by a worker meanwhile, so that a boss
// level's scene is built without waiting for them (one shown before its turn is painted then). The
// worker is not waited for: a run that ends first never needed the rest.
struct LookSet {
  std::array<cp::Sprite, STANCES> pictures;
  std::shared_ptr<const cp::SkeletonData> skeleton;
};

const LookSet& SetOf(BossLook look) {
  static std::mutex mutex;
  static std::map<BossLook, LookSet> cache;
  const std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(look);
  if (it != cache.end()) return it->second;
  const LookArt& art = ArtOf(look);
  LookSet set;
  for (int i = 0; i < STANCES; ++i) set.pictures[static_cast<std::size_t>(i)] = Picture(art, static_cast<Stance>(i));
  auto at = [&set](Stance st) { return set.pictures[static_cast<std::size_t>(st)]; };
  auto d = std::make_shared<cp::SkeletonData>();
  d->name = std::string("boss ") + art.name;
  using E = cp::SkeletonEffect;
  const Color w = WHITE;
  d->clips = {
      art.hovers ? cp::SkeletonClip{"idle", 2.4f, E::Bob, 0.08f, {}, w} : cp::SkeletonClip{"idle", 2.2f, E::Breathe, 0.025f, {}, w},
      {"hello", 1.2f, E::Pulse, 0.14f, at(Stance::Hello), w},
      {"trungdan", 0.5f, E::Flash, 0.85f, at(Stance::Hurt), Color::Hex(0xFFC0C0FF)},
      // Longer than the two seconds a dying boss stays, so it never looks alive again.
      {"die", 2.6f, E::Shake, 0.16f, at(Stance::Dead), Color::White().WithAlpha(0.9f)},
      {"shoot", 0.8f, E::Recoil, 0.16f, at(Stance::Shoot), w},
      {"shoott", 0.8f, E::Recoil, 0.16f, at(Stance::ShootLeft), w},
      {"shootp", 0.8f, E::Recoil, 0.16f, at(Stance::ShootRight), w},
      {"caution", 0.6f, E::Shake, 0.07f, at(Stance::Charge), Color::Hex(0xFFD0D0FF)},
      // Once faded out the body stays invisible until "hienra" (or any other clip) replaces it.
      {"bienmat", 0.8f, E::FadeOut, 0.0f, at(Stance::Swirl), w},
      {"hienra", 0.8f, E::FadeIn, 0.0f, at(Stance::Swirl), w},
      {"begin", 1.0f, E::FadeIn, 0.0f, {}, w},
  };
  set.skeleton = std::move(d);
  if (!PaintingOnDemand()) {
    std::vector<std::shared_ptr<const cp::Image>> images;
    for (const cp::Sprite& s : set.pictures) images.push_back(s.image);
    set.pictures[static_cast<std::size_t>(Stance::Rest)].image->pixels();
    std::thread([images = std::move(images)] {
      for (const auto& image : images) image->pixels();
    }).detach();
  }
  return cache.emplace(look, std::move(set)).first->second;
}

cp::Sprite BarPicture(bool fill) {
  // At their own sizes (2 units by 0.4, and the fill 1.84 by 0.24) the fill sits just inside the
  // frame's rim when both are centred on one point; sliced, their ends keep their shape at any
  // length. The fill is cut from the right as the boss loses lives.
  const int w = fill ? 184 : 200, h = fill ? 24 : 40;
  cp::Sprite s = cp::Sprite::Of(Painted(w, h, fill ? "boss bar fill" : "boss bar frame", [fill, w, h](Paint& p) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (fill) {
      p.RoundRectGradient(0, 0, fw, fh, 9, Color::Hex(0xFF7A5AFF), Color::Hex(0xC0102AFF));
      p.RoundRect(6, 3, fw - 12, 6, 3, WHITE.WithAlpha(0.5f));
      p.RoundRect(4, fh - 6, fw - 8, 3, 1.5f, Color::Hex(0x80001AFF).WithAlpha(0.6f));
      return;
    }
    p.RoundRect(0, 0, fw, fh, 16, INK);
    p.RoundRectGradient(2, 2, fw - 4, fh - 4, 14, Color::Hex(0xFFE08AFF), Color::Hex(0xB8862EFF));
    p.RoundRect(7, 7, fw - 14, fh - 14, 10, Color::Hex(0x1A0E14FF));
    p.RoundRect(9, 9, fw - 18, 4, 2, WHITE.WithAlpha(0.12f));
  }), PPU);
  for (int& b : s.border) b = fill ? 10 : 18;
  return s;
}

}  // namespace

const BossLook* FindBossLook(const std::string& name) {
  for (const LookArt& l : LOOKS)
    if (name == l.name) return &l.look;
  return nullptr;
}

std::string BossLookNames() {
  std::string list;
  for (const LookArt& l : LOOKS) list += (list.empty() ? "" : ", ") + std::string(l.name);
  return list;
}

std::vector<BossLook> BossLooks() {
  std::vector<BossLook> looks;
  for (const LookArt& l : LOOKS) looks.push_back(l.look);
  return looks;
}

const cp::Sprite& BossSprite(BossLook look) { return SetOf(look).pictures[static_cast<std::size_t>(Stance::Rest)]; }

std::shared_ptr<const cp::SkeletonData> BossSkeleton(BossLook look) { return SetOf(look).skeleton; }

cp::BurstSettings BossHit(BossLook look) {
  const Color e = Color::Hex(ArtOf(look).energy);
  cp::BurstSettings s = BombExplosion();
  s.count = 22;
  s.lifetime = 0.7f;
  s.speedMin = 1.5f;
  s.speedMax = 5.0f;
  s.sizeStart = 0.5f;
  s.sizeEnd = 0.1f;
  s.colorStart = Color::Hex(0xFFF4C0FF);
  s.colorEnd = Shade(e, 0.8f).WithAlpha(0.0f);
  s.ringSize = 2.4f;
  s.ringTime = 0.3f;
  s.ringColor = Shade(e, 1.3f);
  s.seed = 71u + static_cast<std::uint32_t>(look);
  return s;
}

cp::BurstSettings BossDeath(BossLook look) {
  const Color e = Color::Hex(ArtOf(look).energy);
  cp::BurstSettings s = BombExplosion();
  s.count = 48;
  s.lifetime = 1.4f;
  s.speedMin = 1.0f;
  s.speedMax = 7.0f;
  s.drag = 2.2f;
  s.startRadius = 0.4f;
  s.sizeStart = 0.9f;
  s.sizeEnd = 0.3f;
  s.colorStart = Color::Hex(0xFFFBE0FF);
  s.colorEnd = Mix(Color::Hex(0xFF4A1AFF), e, 0.5f).WithAlpha(0.0f);
  s.ringSize = 5.0f;
  s.ringTime = 0.6f;
  s.ringColor = Shade(e, 1.4f);
  s.seed = 91u + static_cast<std::uint32_t>(look);
  return s;
}

const cp::Sprite& BossBarFrame() {
  static const cp::Sprite s = BarPicture(false);
  return s;
}

const cp::Sprite& BossBarFill() {
  static const cp::Sprite s = BarPicture(true);
  return s;
}

const cp::Sprite& BossBarCap() {
  static const cp::Sprite s = [] {
    cp::Sprite c = cp::Sprite::Of(Painted(56, 56, "boss bar cap", [](Paint& p) {
      const Color bone = Color::Hex(0xF1EBD8FF);
      p.Circle({28, 26}, 24, INK);
      p.RoundRect(15, 30, 26, 22, 6, INK);
      p.Circle({28, 26}, 20, bone);
      p.RoundRect(18, 32, 20, 16, 5, bone);
      p.Circle({20, 26}, 6, INK);
      p.Circle({36, 26}, 6, INK);
      p.Circle({20, 27}, 2.5f, Color::Hex(0xFF4A3AFF));
      p.Circle({36, 27}, 2.5f, Color::Hex(0xFF4A3AFF));
      p.Polygon({{28, 32}, {25, 38}, {31, 38}}, INK);
      for (int t = -1; t <= 1; ++t) p.Line({28.0f + static_cast<float>(t) * 5, 42}, {28.0f + static_cast<float>(t) * 5, 48}, 2, INK);
    }), PPU);
    c.pivot = {0.5f, 0.5f};
    return c;
  }();
  return s;
}

}  // namespace content::art
