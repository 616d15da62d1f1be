// Ball looks: shaded spheres, surface marks, emblems and halos of the special balls, shadow, ice.
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "content/art/Art.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

// Paints ball artwork pixel by pixel into sprites and bundles them into materials holding a body,
// optional mark, overlay and glow, plus the tint and pulse values that go with them. Callers enter
// through the public functions at the end, which fold the requested index or type into a known
// range or a fallback, look in a function-local static cache, and run the private painters on a
// miss. The painters share the palette and the ball geometry below, so emblems line up with the
// sphere under them. Returned references point into those statics and stay valid as more looks are
// added.
constexpr int BALL_PX = 64;
// Measured in pixels. Edge smoothing reaches half a pixel past this radius, so a ball ends 31
// pixels from the centre and leaves a one-pixel clear border inside the 64-pixel image.
constexpr float BALL_R = 30.5f;
const Vec2 BALL_C{32.0f, 32.0f};

// Order matters: slots 0 to 5 are the playable colours, while 6 and 7 are picked by number for the
// black and hidden looks. Inserting a colour would shift those uses and the clamps that stop at 5
// or 7.
const Color COLORS[8] = {
    Color::Hex(0xE8322EFF),  // red
    Color::Hex(0xFFD21FFF),  // yellow
    Color::Hex(0x2F8BFFFF),  // blue
    Color::Hex(0x37C24AFF),  // green
    Color::Hex(0xA448E0FF),  // purple
    Color::Hex(0x19D3DAFF),  // cyan
    Color::Hex(0x24242CFF),  // black look
    Color::Hex(0x9097A6FF),  // hidden look
};

// The sprites here all pass through this scale, so pixel sizes compare directly: a 64-pixel ball
// and an 80-pixel ice cover keep that ratio on screen.
cp::Sprite Make(std::shared_ptr<const cp::Image> image) { return cp::Sprite::Of(std::move(image), PIXELS_PER_UNIT); }

cp::Sprite Make(const Paint& p, const std::string& name) { return Make(p.ToImage(name)); }

// A lit sphere: `surface` gives the paint at a point of the sphere (unit normal n, y up).
cp::Sprite Sphere(const std::string& name, const std::function<Color(glm::vec3)>& surface, float gloss = 1.0f,
                  float alpha = 1.0f) {
  // L points to a light at the upper left in front of the ball. H lies halfway between L and a
  // viewer looking straight along z, so the highlight peaks where the normal equals H.
  const glm::vec3 L = glm::normalize(glm::vec3(-0.45f, 0.55f, 0.70f));
  const glm::vec3 H = glm::normalize(L + glm::vec3(0, 0, 1));
  return Make(Painted(BALL_PX, BALL_PX, name, [=, surface = surface](Paint& p) {
  p.Each([&](int x, int y) {
    const float dx = (static_cast<float>(x) + 0.5f - BALL_C.x) / BALL_R;
    // Image rows grow downward, so y is negated to give the surface function a normal with y up.
    const float dy = -(static_cast<float>(y) + 0.5f - BALL_C.y) / BALL_R;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Turns the distance to the rim into pixel coverage: 1 from half a pixel inside, 0.5 on the
    // rim, 0 from half a pixel outside. This smooths the outline.
    const float cov = std::clamp((1.0f - d) * BALL_R + 0.5f, 0.0f, 1.0f);
    if (cov <= 0.0f) return Color::Clear();
    // Smoothed edge pixels can lie slightly outside the unit circle, where the square root below
    // would get a negative number. Capping the length at 0.999 and scaling x and y by k keeps n a
    // unit vector; at d = 1.01, k is about 0.989.
    const float dd = std::min(d, 0.999f);
    const float k = dd > 0 ? dd / d : 0.0f;
    const glm::vec3 n(dx * k, dy * k, std::sqrt(1.0f - dd * dd));
    const Color base = surface(n);
    const float diff = std::max(0.0f, glm::dot(n, L));
    const float specular = std::pow(std::max(0.0f, glm::dot(n, H)), 48.0f);
    // Grows as the surface turns away from the viewer: 0 in the middle, about 0.91 at the capped
    // edge, which mixes in roughly half of the dark shade.
    const float rim = std::pow(1.0f - n.z, 2.0f);
    // Imitates light thrown back from below. It needs a normal that points both down and sideways,
    // so the upper half gets none and the bottom edge gets about a third of the base colour.
    const float bounce = std::max(0.0f, -n.y) * (1.0f - n.z) * 0.35f;
    Color c = Shade(base, 0.38f + 0.78f * diff);
    c = Mix(c, Shade(base, 0.25f), rim * 0.55f);
    c.r += base.r * bounce, c.g += base.g * bounce, c.b += base.b * bounce;
    // The cap matters for glossy balls: a gloss of 1.4 would give a mix weight of 1.26 at the
    // peak.
    c = Mix(c, Color::White(), std::min(1.0f, specular * 0.9f * gloss));
    // A soft second sheen lower down, as from a window behind.
    const float sheen = std::pow(std::max(0.0f, glm::dot(n, glm::normalize(glm::vec3(0.35f, -0.5f, 0.8f)))), 12.0f);
    c = Mix(c, Color::White(), sheen * 0.12f * gloss);
    // Alpha is set last because the colour mixing above may have changed it. Edge coverage, the
    // look's own transparency and the surface alpha multiply together.
    c.a = cov * alpha * base.a;
    return c;
  });
  }));
}

// Painted in white shades only, so one image serves different balls, with the colour kept apart in
// markTint.
cp::Sprite Mark() {
  return Make(Painted(32, 32, "ball mark", [](Paint& p) {
    p.Circle({16, 16}, 13.5f, Color::White().WithAlpha(0.28f), 1.5f);
    p.Ring({16, 16}, 11.0f, 3.2f, Color::White().WithAlpha(0.95f), 1.2f);
    p.Circle({16, 16}, 4.5f, Color::White().WithAlpha(0.9f), 1.2f);
  }));
}

cp::Sprite Speck() {
  return Make(Painted(32, 32, "ball speck", [](Paint& p) { p.Circle({16, 16}, 9.0f, Color::White().WithAlpha(0.85f), 3.0f); }));
}

cp::Sprite Glow(const Color& c, const std::string& name) {
  return Make(Painted(64, 64, name, [c](Paint& p) {
    p.Each([&](int x, int y) {
      const float d = glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - Vec2(32, 32)) / 32.0f;
      // Reaches zero 32 pixels from the centre, exactly at the image border, so the halo shows no
      // square edge. Halfway out the alpha is 0.5 to the power 1.6, times 0.9, or about 0.3.
      const float a = std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), 1.6f);
      return c.WithAlpha(a * 0.9f);
    });
  }));
}

Color Plain(const Color& c, glm::vec3) { return c; }

// The index goes into the palette unchecked, so callers must pass a valid slot. BallMaterial
// passes 0 to 5 and Special passes 0.
cp::Material Normal(int i) {
  cp::Material m;
  m.name = "ball " + std::to_string(i);
  const Color base = COLORS[i];
  m.body = Sphere(m.name, [base](glm::vec3 n) { return Plain(base, n); });
  static const cp::Sprite mark = Mark();
  m.mark = mark;
  m.markTint = Shade(base, 1.6f).WithAlpha(0.75f);
  return m;
}

cp::Material Black() {
  cp::Material m;
  m.name = "ball black";
  m.body = Sphere(m.name, [](glm::vec3 n) { return Mix(COLORS[6], Color::Hex(0x3A4660FF), std::max(0.0f, n.y) * 0.5f); }, 1.2f);
  static const cp::Sprite mark = Mark();
  m.mark = mark;
  m.markTint = Color::Hex(0x5B6B8CFF).WithAlpha(0.8f);
  return m;
}

// A "?" drawn with strokes.
void QuestionMark(Paint& p, Vec2 c, float s, const Color& col) {
  const int steps = 24;
  Vec2 prev{};
  for (int i = 0; i <= steps; ++i) {
    // Sweeps from 207 degrees, at the left, over the top and down to -54 degrees at the lower
    // right. After the loop, prev holds that last point, which is where the stem begins.
    const float a = cp::PI * (1.15f - 1.45f * static_cast<float>(i) / steps);
    const Vec2 q = c + Vec2(std::cos(a) * s * 0.42f, -std::sin(a) * s * 0.40f - s * 0.28f);
    if (i > 0) p.Line(prev, q, s * 0.2f, col);
    prev = q;
  }
  p.Line(prev, c + Vec2(0, s * 0.18f), s * 0.2f, col);
  p.Circle(c + Vec2(0, s * 0.52f), s * 0.13f, col);
}

cp::Material Hidden() {
  cp::Material m;
  m.name = "ball hidden";
  m.body = Sphere(m.name, [](glm::vec3 n) {
    // The angle is multiplied by a whole number so the pattern meets itself where atan2 jumps from
    // pi to -pi. A factor such as 2.5 would leave a visible seam on the left.
    const float swirl = 0.5f + 0.5f * std::sin(std::atan2(n.y, n.x) * 3.0f + n.z * 6.0f);
    return Mix(COLORS[7], Color::Hex(0xB9C0CFFF), swirl * 0.45f);
  });
  Paint o(BALL_PX, BALL_PX);
  // The dark copy goes first, shifted 1.5 pixels right and down, so the white sign drawn next
  // leaves it showing as a drop shadow.
  QuestionMark(o, {33.5f, 33.5f}, 30, Color::Hex(0x30343DAA));
  QuestionMark(o, {32, 32}, 30, Color::Hex(0xFFFFFFF0));
  m.overlay = Make(o, "hidden emblem");
  return m;
}

Paint Emblem() { return Paint(BALL_PX, BALL_PX); }

// Builds one look per type. The canvas o reaches the material only where a case ends its drawing
// with m.overlay = Make(o, ...), so a new case that draws must do the same. Fields a case leaves
// alone keep the defaults of cp::Material.
cp::Material Special(int type) {
  cp::Material m;
  m.name = "special " + std::to_string(type);
  static const cp::Sprite mark = Mark();
  static const cp::Sprite speck = Speck();
  Paint o = Emblem();
  const Vec2 c = BALL_C;
  switch (type) {
    case 6: {  // Pusher: an armoured driver with a chevron pointing where it goes
      m.body = Sphere(m.name, [](glm::vec3 n) {
        const float band = std::fabs(n.x) < 0.18f ? 1.0f : 0.0f;
        return Mix(Color::Hex(0x46525EFF), Color::Hex(0xF2B01EFF), band * 0.8f);
      }, 1.3f);
      o.Polygon({{c.x, 8}, {c.x + 17, 27}, {c.x + 9, 27}, {c.x, 18}, {c.x - 9, 27}, {c.x - 17, 27}}, Color::Hex(0xFFE27AFF));
      // The same chevron moved 16 pixels down with a lower alpha, so the pair fades toward the
      // tail. Both point up in the image, the zero direction for an overlay that turns.
      o.Polygon({{c.x, 24}, {c.x + 17, 43}, {c.x + 9, 43}, {c.x, 34}, {c.x - 9, 43}, {c.x - 17, 43}}, Color::Hex(0xFFE27ACC));
      m.overlay = Make(o, "pusher emblem");
      m.overlayTurns = true;
      break;
    }
    case 7: {  // MultiColor: every colour round the ball
      // The angle gives one full turn of hue round the ball and n.z twists it into a spiral. The
      // hue runs from -0.5 to 0.75, so this relies on Hsv treating it as cyclic.
      m.body = Sphere(m.name, [](glm::vec3 n) { return Hsv(std::atan2(n.y, n.x) / (2 * cp::PI) + n.z * 0.25f, 0.8f, 1.0f); });
      m.mark = mark;
      m.markTint = Color::White().WithAlpha(0.85f);
      m.glow = Glow(Color::Hex(0xFFFFFFFF), "glow white");
      m.glowPulse = 0.5f;
      break;
    }
    case 8: {  // Bomb: black iron, a fuse and its spark
      m.body = Sphere(m.name, [](glm::vec3) { return Color::Hex(0x2B2D36FF); }, 1.4f);
      o.Line({c.x + 12, c.y - 12}, {c.x + 19, c.y - 21}, 6, Color::Hex(0x6B5A45FF));
      o.RoundRect(c.x + 4, c.y - 18, 12, 9, 2, Color::Hex(0x7C8494FF));
      o.Star({c.x + 21, c.y - 24}, 9, 3.5f, 8, 10, Color::Hex(0xFFB531FF));
      o.Star({c.x + 21, c.y - 24}, 5, 2.0f, 8, 30, Color::Hex(0xFFF7C8FF));
      o.Ring(c, 14, 2.2f, Color::Hex(0xFF5A36B0));
      m.overlay = Make(o, "bomb emblem");
      m.glow = Glow(Color::Hex(0xFF7A2EFF), "glow orange");
      m.glowPulse = 0.8f;
      break;
    }
    case 9: {  // WillExplode: a normal-looking ball glowing hot
      // Replaces the whole material, including the name set above, so the name and glow must be
      // assigned after it.
      m = Normal(0);
      m.name = "ball will explode";
      m.glow = Glow(Color::Hex(0xFF3B1FFF), "glow red");
      m.glowPulse = 1.0f;
      break;
    }
    case 10: {  // Trace: a bright comet running the path
      m.body = Sphere(m.name, [](glm::vec3) { return Color::Hex(0xF5FBFFFF); }, 0.6f, 0.8f);
      m.glow = Glow(Color::Hex(0xBFE6FFFF), "glow ice");
      m.glowPulse = 0.3f;
      break;
    }
    case 14: {  // Fire
      m.body = Sphere(m.name, [](glm::vec3 n) {
        const float t = Noise(n.x * 3 + 5, n.y * 3 + n.z * 2, 7);
        return Mix(Color::Hex(0xFF4A0EFF), Color::Hex(0xFFC531FF), t);
      });
      o.Shape(8, 6, 56, 58,
              [c](Vec2 p) {
                const Vec2 q = (p - Vec2(c.x, c.y + 6)) / Vec2(16, 22);
                const float body = glm::length(q) - 1.0f;
                // Above y = 26 this narrows the ellipse to a point, since max keeps only the area
                // inside both shapes. At y = 20 the half width drops from about 9.2 to 7.7 pixels.
                // Lower down, -100 makes max ignore the cut.
                const float tipCut = p.y < c.y - 6 ? std::fabs(p.x - c.x) - (p.y - 6) * 0.55f : -100.0f;
                return std::max(body * 16, tipCut);
              },
              [](Vec2 p) { return Mix(Color::Hex(0xFFF6C0FF), Color::Hex(0xFFB020FF), std::clamp((p.y - 20) / 40, 0.0f, 1.0f)); });
      m.overlay = Make(o, "fire emblem");
      m.glow = Glow(Color::Hex(0xFF6A00FF), "glow fire");
      m.glowPulse = 0.6f;
      break;
    }
    case 15: {  // Ultimate: gold with a white star
      m.body = Sphere(m.name, [](glm::vec3 n) { return Mix(Color::Hex(0xFFB300FF), Color::Hex(0xFFF08AFF), std::max(0.0f, n.y)); }, 1.5f);
      o.Star({c.x + 1, c.y + 1.5f}, 20, 8.5f, 5, 0, Color::Hex(0x8A5200AA));
      o.Star(c, 20, 8.5f, 5, 0, Color::Hex(0xFFFFFFFF));
      m.overlay = Make(o, "ultimate emblem");
      m.glow = Glow(Color::Hex(0xFFD54AFF), "glow gold");
      m.glowPulse = 0.7f;
      break;
    }
    case 16: {  // Ghost: pale, see-through, with a face
      m.body = Sphere(m.name, [](glm::vec3) { return Color::Hex(0xDDE9FFFF); }, 0.7f, 0.62f);
      // Taking the smaller of two distances joins both eyes into one shape. The body's
      // transparency does not touch the face, which is a separate overlay with its own alpha.
      o.Shape(0, 0, 64, 64, [c](Vec2 p) { return std::min(SdCircle(p, {c.x - 9, c.y - 4}, 5.5f), SdCircle(p, {c.x + 9, c.y - 4}, 5.5f)); },
              [](Vec2) { return Color::Hex(0x1F2A48E6); });
      o.Shape(0, 0, 64, 64, [c](Vec2 p) { return glm::length((p - Vec2(c.x, c.y + 10)) / Vec2(6, 4.5f)) * 5 - 5; },
              [](Vec2) { return Color::Hex(0x1F2A48CC); });
      m.overlay = Make(o, "ghost emblem");
      m.glow = Glow(Color::Hex(0x9FC3FFFF), "glow ghost");
      m.glowPulse = 0.4f;
      break;
    }
    case 17: {  // Thunder
      m.body = Sphere(m.name, [](glm::vec3 n) { return Mix(Color::Hex(0x3A1F9AFF), Color::Hex(0x7A4DFFFF), std::max(0.0f, n.y)); });
      const std::vector<Vec2> bolt = {{c.x + 4, 7}, {c.x - 12, c.y + 3}, {c.x - 1, c.y + 3}, {c.x - 6, 57}, {c.x + 13, c.y - 4}, {c.x + 2, c.y - 4}};
      std::vector<Vec2> shadow = bolt;
      for (auto& q : shadow) q += Vec2(1.5f, 2.0f);
      o.Polygon(shadow, Color::Hex(0x1A0B4DCC));
      o.Polygon(bolt, Color::Hex(0xFFE83AFF));
      m.overlay = Make(o, "thunder emblem");
      m.glow = Glow(Color::Hex(0xB088FFFF), "glow violet");
      m.glowPulse = 0.9f;
      break;
    }
    case 18: {  // BombTime: a red ball with a clock face
      m.body = Sphere(m.name, [](glm::vec3) { return Color::Hex(0xC9262BFF); });
      o.Circle(c, 17, Color::Hex(0xFFF4E6FF));
      o.Ring(c, 17, 2.5f, Color::Hex(0x4A1010FF));
      for (int i = 0; i < 12; ++i) {
        // Steps of 30 degrees give twelve ticks, from radius 13 to 15, just inside the ring at 17.
        const float a = static_cast<float>(i) * cp::PI / 6;
        o.Line(c + Vec2(std::cos(a), std::sin(a)) * 13.0f, c + Vec2(std::cos(a), std::sin(a)) * 15.0f, 1.6f, Color::Hex(0x4A1010FF));
      }
      o.Line(c, c + Vec2(0, -11), 3, Color::Hex(0x2B0A0AFF));
      o.Line(c, c + Vec2(8, 3), 3, Color::Hex(0x2B0A0AFF));
      // Drawn after the hands to cover the spot where they meet.
      o.Circle(c, 2.5f, Color::Hex(0xC9262BFF));
      m.overlay = Make(o, "bomb time emblem");
      break;
    }
    case 19: {  // Laser: dark lens with a red sight
      m.body = Sphere(m.name, [](glm::vec3 n) { return Mix(Color::Hex(0x22303AFF), Color::Hex(0x3F5563FF), n.z); }, 1.3f);
      o.Ring(c, 15, 3, Color::Hex(0xFF3344FF));
      o.Line({c.x, 8}, {c.x, 22}, 3, Color::Hex(0xFF3344FF));
      o.Line({c.x, 42}, {c.x, 56}, 3, Color::Hex(0xFF3344FF));
      o.Line({8, c.y}, {22, c.y}, 3, Color::Hex(0xFF3344FF));
      o.Line({42, c.y}, {56, c.y}, 3, Color::Hex(0xFF3344FF));
      o.Circle(c, 6, Color::Hex(0xFFD2D6FF), 2.5f);
      m.overlay = Make(o, "laser emblem");
      m.glow = Glow(Color::Hex(0xFF2A3AFF), "glow laser");
      m.glowPulse = 0.5f;
      break;
    }
    case 20: {  // Arrow
      m.body = Sphere(m.name, [](glm::vec3) { return Color::Hex(0x159E86FF); });
      const std::vector<Vec2> arrow = {{c.x, 8}, {c.x + 16, 28}, {c.x + 6, 28}, {c.x + 6, 55}, {c.x - 6, 55}, {c.x - 6, 28}, {c.x - 16, 28}};
      std::vector<Vec2> shadow = arrow;
      for (auto& q : shadow) q += Vec2(1.5f, 2.0f);
      o.Polygon(shadow, Color::Hex(0x0A3D34CC));
      o.Polygon(arrow, Color::Hex(0xF4FFF9FF));
      m.overlay = Make(o, "arrow emblem");
      m.glow = Glow(Color::Hex(0x4DFFD6FF), "glow teal");
      m.glowPulse = 0.4f;
      break;
    }
    case 21: {  // Stone: grey rock with cracks
      m.body = Sphere(m.name, [](glm::vec3 n) {
        // The weights 0.6 and 0.4 add up to 1, so the blend of coarse and fine noise stays within
        // the range of a single Noise call.
        const float t = Noise(n.x * 4 + 3, n.y * 4 + n.z * 3, 11) * 0.6f + Noise(n.x * 9, n.y * 9, 12) * 0.4f;
        return Mix(Color::Hex(0x5E5A55FF), Color::Hex(0xA39D92FF), t);
      }, 0.25f);
      o.Line({c.x - 14, c.y - 10}, {c.x - 3, c.y - 2}, 2.2f, Color::Hex(0x2E2B28CC));
      o.Line({c.x - 3, c.y - 2}, {c.x + 2, c.y + 12}, 2.0f, Color::Hex(0x2E2B28CC));
      o.Line({c.x - 3, c.y - 2}, {c.x + 13, c.y - 6}, 1.8f, Color::Hex(0x2E2B28CC));
      m.overlay = Make(o, "stone cracks");
      m.mark = speck;
      m.markTint = Color::Hex(0x3A3733AA);
      m.markSize = 0.22f;
      break;
    }
    // Drops the half-built material and falls back to the plain red ball for types without a case,
    // such as 22.
    default: return Normal(0);
  }
  return m;
}

cp::Material Changer(int i) {
  cp::Material m;
  m.name = "colour changer " + std::to_string(i);
  const Color base = COLORS[std::clamp(i, 0, 5)];
  m.body = Sphere(m.name, [base](glm::vec3 n) { return Mix(base, Color::White(), std::pow(std::max(0.0f, n.z), 6.0f) * 0.25f); }, 1.3f);
  Paint o(BALL_PX, BALL_PX);
  const Vec2 c = BALL_C;
  // A drop of paint.
  o.Shape(10, 6, 54, 56,
          [c](Vec2 p) {
            const float round = SdCircle(p, {c.x, c.y + 7}, 13);
            const float tip = SdPolygon(p, {{c.x, 9}, {c.x + 11.5f, c.y + 2}, {c.x - 11.5f, c.y + 2}});
            // Joins circle and triangle into a drop. The triangle's base at y = 34 is 11.5 pixels
            // to each side, while the circle is 12 wide there, so the corners stay hidden inside
            // it. Changing either size can make them stick out.
            return std::min(round, tip);
          },
          [](Vec2) { return Color::White(); });
  o.Circle({c.x - 4, c.y + 4}, 3.5f, Shade(base, 1.3f));
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * cp::PI / 4;
    o.Circle(c + Vec2(std::cos(a), std::sin(a)) * 24.0f, 2.2f, Color::White().WithAlpha(0.85f));
  }
  m.overlay = Make(o, "changer emblem " + std::to_string(i));
  m.glow = Glow(base, "glow colour " + std::to_string(i));
  m.glowPulse = 0.6f;
  return m;
}

}  // namespace

// Out-of-range values clamp to the nearest slot, so -1 gives red. BallMaterial treats -1
// differently and returns the hidden look.
cp::Color BallColor(int index) { return COLORS[std::clamp(index, 0, 7)]; }

const cp::Material& BallMaterial(int index) {
  // A std::map keeps its elements in place as it grows, so references handed out earlier stay
  // good. A container that moves its elements would break callers. No lock guards it, so calls
  // must not overlap between threads.
  static std::map<int, cp::Material> cache;
  if (index < 0 || index > 7) index = 7;
  auto it = cache.find(index);
  if (it != cache.end()) return it->second;
  cp::Material m = index < 6 ? Normal(index) : index == 6 ? Black() : Hidden();
  return cache.emplace(index, std::move(m)).first->second;
}

// Types that match an existing look are forwarded first and share that function's cached material:
// 0 to 5 are plain balls, 11 is the red colour changer, 12 hidden and 13 black. The rest are built
// by Special and cached under their own type number, unknown types included.
const cp::Material& SpecialBallMaterial(int type) {
  if (type >= 0 && type <= 5) return BallMaterial(type);
  if (type == 11) return ColorChangerMaterial(0);
  if (type == 12) return BallMaterial(7);
  if (type == 13) return BallMaterial(6);
  static std::map<int, cp::Material> cache;
  auto it = cache.find(type);
  if (it != cache.end()) return it->second;
  return cache.emplace(type, Special(type)).first->second;
}

const cp::Material& ColorChangerMaterial(int colorIndex) {
  static std::map<int, cp::Material> cache;
  colorIndex = std::clamp(colorIndex, 0, 5);
  auto it = cache.find(colorIndex);
  if (it != cache.end()) return it->second;
  return cache.emplace(colorIndex, Changer(colorIndex)).first->second;
}

const cp::Sprite& BallShadow() {
  static const cp::Sprite s = Make(Painted(BALL_PX, BALL_PX, "ball shadow", [](Paint& p) {
    p.Each([](int x, int y) {
      const float d = glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - BALL_C) / BALL_R;
      // Full strength up to 0.15 of the radius, then a soft fall. At the ball's edge a is 0.15,
      // which leaves an alpha of only about 0.05.
      const float a = std::clamp(1.15f - d, 0.0f, 1.0f);
      return Color{0.02f, 0.03f, 0.08f, std::pow(a, 1.3f) * 0.55f};
    });
  }));
  return s;
}

const cp::Sprite& IceCover(int layers) {
  static std::array<cp::Sprite, 4> covers;
  layers = std::clamp(layers, 1, 4);
  cp::Sprite& s = covers[static_cast<std::size_t>(layers - 1)];
  // An empty sprite means this thickness has not been painted yet. Since s refers to the array
  // slot, the assignment below fills the cache.
  if (s) return s;
  const int px = 80;
  const Vec2 c{40, 40};
  const float r = 37.0f;
  s = Make(Painted(px, px, "ice cover " + std::to_string(layers), [=](Paint& p) {
  const float thick = 0.25f + 0.17f * static_cast<float>(layers);
  p.Each([&](int x, int y) {
    const Vec2 q = (Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - c) / r;
    const float d = glm::length(q);
    // A faceted crystal: a hexagon-ish outline with frosty noise.
    const float ang = std::atan2(q.y, q.x);
    // The absolute sine repeats six times per turn, so the outline dips from 1.0 to 0.94 between
    // six corners.
    const float facet = 1.0f - 0.06f * std::fabs(std::sin(ang * 3.0f));
    const float cov = std::clamp((facet - d) * r + 0.5f, 0.0f, 1.0f);
    if (cov <= 0) return Color::Clear();
    const float frost = Noise(q.x * 6 + 10, q.y * 6, 21 + static_cast<unsigned>(layers));
    Color col = Mix(Color::Hex(0xBFEFFFFF), Color::Hex(0xFFFFFFFF), frost * 0.6f);
    // Opacity grows with the layer count and toward the rim. Without frost, the centre has about
    // 0.23 for one layer and 0.51 for four.
    float a = thick * (0.55f + 0.45f * d) + frost * 0.12f * static_cast<float>(layers);
    if (d > facet - 0.08f) a = 0.95f;  // bright rim
    // Coverage is applied after the cap, so the bright rim still fades smoothly at the outline.
    col.a = std::min(0.95f, a) * cov;
    return col;
  });
  // Cracks and sparkle strokes, more with more layers.
  for (int i = 0; i < layers * 2; ++i) {
    // Steps of 2.4 radians, about 137 degrees, scatter the cracks round the centre. The angle
    // depends only on i, so a thicker cover repeats the cracks of a thinner one and adds two per
    // layer.
    const float a = static_cast<float>(i) * 2.4f + 0.7f;
    const Vec2 from = c + Vec2(std::cos(a), std::sin(a)) * 6.0f;
    const Vec2 to = c + Vec2(std::cos(a + 0.3f), std::sin(a + 0.3f)) * 30.0f;
    p.Line(from, to, 1.6f, Color::White().WithAlpha(0.85f));
  }
  p.Shape(0, 0, 80, 80, [c](Vec2 q) { return glm::length((q - (c + Vec2(-12, -14))) / Vec2(11, 6)) * 6 - 6; },
          [](Vec2) { return Color::White().WithAlpha(0.7f); }, 3.0f);
  }));
  return s;
}

}  // namespace content::art
