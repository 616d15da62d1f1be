// The board: hole pictures, path grooves, the cannon and the animation tables (the backdrops are
// in Backdrops.cpp).
#include <array>
#include <cmath>
#include <cstdint>
#include <map>

#include "content/art/Art.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

cp::Sprite Make(std::shared_ptr<const cp::Image> image, Vec2 pivot = {0.5f, 0.5f}, float ppu = PIXELS_PER_UNIT) {
  cp::Sprite s = cp::Sprite::Of(std::move(image), ppu);
  s.pivot = pivot;
  return s;
}

cp::Sprite Hole(int n) {
  const float t = static_cast<float>(n) / 20.0f;  // 0 calm .. 1 alarm
  const int px = 144;
  const Vec2 c{72, 72};
  return Make(Painted(px, px, "hole " + std::to_string(n), [=](Paint& p) {
  // Warning glow around the hole grows and reddens.
  p.Each([&](int x, int y) {
    const float d = glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - c) / 72.0f;
    const float g = std::clamp(1.0f - d, 0.0f, 1.0f);
    return Mix(Color::Hex(0x5A7BFFFF), Color::Hex(0xFF2A10FF), t).WithAlpha(g * g * (0.15f + 0.6f * t));
  });
  // Teeth round the rim appear and lengthen.
  const int teeth = 10;
  if (n >= 6) {
    const float len = 4.0f + 14.0f * (t - 0.3f) / 0.7f;
    for (int i = 0; i < teeth; ++i) {
      const float a = static_cast<float>(i) * 2 * cp::PI / teeth + 0.3f;
      const Vec2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
      p.Polygon({c + dir * 44.0f + side * 6.0f, c + dir * (44.0f + len), c + dir * 44.0f - side * 6.0f},
                Mix(Color::Hex(0x6B4A4AFF), Color::Hex(0xFF5A2AFF), t));
    }
  }
  // Stone rim.
  p.Shape(0, 0, 144, 144, [c](Vec2 q) { return std::fabs(SdCircle(q, c, 41)) - 7; },
          [&](Vec2 q) {
            const float shade = 0.75f + 0.35f * ((c.y - q.y) / 48.0f);
            const float nz = Noise(q.x * 0.2f, q.y * 0.2f, 5);
            Color rim = Mix(Color::Hex(0x55607AFF), Color::Hex(0x8A2F25FF), t);
            return Shade(rim, shade * (0.85f + 0.3f * nz));
          });
  // The pit: a dark spiral turning inwards, hotter as t grows.
  const float arms = 3.0f;
  p.Shape(0, 0, 144, 144, [c](Vec2 q) { return SdCircle(q, c, 36); }, [&](Vec2 q) {
    const Vec2 d = (q - c) / 36.0f;
    const float r = glm::length(d);
    const float a = std::atan2(d.y, d.x);
    const float swirl = 0.5f + 0.5f * std::sin(arms * a + r * (9.0f + 8.0f * t));
    Color deep = Color::Hex(0x05040CFF);
    Color arm = Mix(Color::Hex(0x2B2F7AFF), Color::Hex(0xFF4A1AFF), t);
    Color col = Mix(deep, arm, swirl * (1.0f - r * 0.3f) * (0.35f + 0.5f * t) * r);
    return Mix(col, deep, std::pow(1.0f - r, 3.0f));
  });
  // Inner highlight at the rim's top.
  p.Shape(0, 0, 144, 144, [c](Vec2 q) { return std::fabs(SdCircle(q, c, 45)) - 1.2f + (q.y < c.y ? 0.0f : 3.0f); },
          [](Vec2) { return Color::White().WithAlpha(0.35f); });
  // Red warning eyes glow when the chain is almost in.
  if (n >= 15) {
    const float k = (t - 0.7f) / 0.3f;
    p.Circle(c + Vec2(-10, -3), 4.0f + 2 * k, Color::Hex(0xFF3A1AFF).WithAlpha(0.5f + 0.5f * k), 2.0f);
    p.Circle(c + Vec2(10, -3), 4.0f + 2 * k, Color::Hex(0xFF3A1AFF).WithAlpha(0.5f + 0.5f * k), 2.0f);
  }
  }));
}

const Color CANNON_TRIM[6] = {Color::Hex(0x3D8BFFFF), Color::Hex(0xFF4D4DFF), Color::Hex(0x3DDC6BFF),
                              Color::Hex(0xFFC233FF), Color::Hex(0xB36BFFFF), Color::Hex(0xD9E2ECFF)};

cp::Sprite MakeCannon(int look, bool firing) {
  const int w = 160, h = 200;
  const Color trim = CANNON_TRIM[std::clamp(look, 1, 6) - 1];
  const std::string name = std::string(firing ? "cannon fire " : "cannon ") + std::to_string(look);
  return Make(Painted(w, h, name, [=](Paint& p) {
  const Vec2 base{80, 130};  // turret centre (pixels, y down)
  // Barrel: tapered, metal gradient across.
  auto metal = [](float u) {
    const float s = 0.55f + 0.6f * std::pow(std::sin(u * cp::PI), 0.7f) - 0.25f * u;
    return Shade(Color::Hex(0x6C7A8CFF), s);
  };
  p.Shape(40, 10, 120, 140,
          [](Vec2 q) {
            const float halfW = 17.0f + (q.y - 18.0f) * 0.06f;
            const float dx = std::fabs(q.x - 80) - halfW;
            const float dy = std::max(18.0f - q.y, q.y - 130.0f);
            return std::max(dx, dy);
          },
          [&](Vec2 q) { return metal((q.x - 60) / 40.0f); });
  // Muzzle ring and trim bands.
  p.RoundRect(58, 12, 44, 14, 5, Shade(trim, 0.9f));
  p.RoundRect(58, 12, 44, 5, 3, Shade(trim, 1.35f));
  p.RoundRect(61, 52, 38, 7, 3, Shade(trim, 0.8f));
  // Turret: a sphere-like dome with the trim colour.
  const glm::vec3 L = glm::normalize(glm::vec3(-0.45f, 0.55f, 0.7f));
  p.Shape(base.x - 52, base.y - 52, base.x + 52, base.y + 52, [base](Vec2 q) { return SdCircle(q, base, 50); },
          [&](Vec2 q) {
            const Vec2 d = (q - base) / 50.0f;
            const float r2 = std::min(0.999f, glm::dot(d, d));
            const glm::vec3 n(d.x, -d.y, std::sqrt(1 - r2));
            const float diff = std::max(0.0f, glm::dot(n, L));
            const float specular = std::pow(std::max(0.0f, glm::dot(n, glm::normalize(L + glm::vec3(0, 0, 1)))), 30.0f);
            Color c = Shade(Mix(Color::Hex(0x3A4556FF), trim, 0.55f), 0.45f + 0.7f * diff);
            return Mix(c, Color::White(), specular * 0.8f);
          });
  p.Ring(base, 50, 3, Shade(trim, 0.5f));
  p.Ring(base, 34, 2, Shade(trim, 1.3f).WithAlpha(0.6f));
  // The ball seat.
  p.Circle(base, 21, Color::Hex(0x11151CFF));
  p.Ring(base, 21, 2.5f, Shade(trim, 1.2f));
  if (firing) {
    // Muzzle flash above the barrel.
    p.Each([&](int x, int y) {
      const Vec2 q{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = glm::length((q - Vec2(80, 8)) / Vec2(1.0f, 1.3f)) / 26.0f;
      const float a = std::clamp(1 - d, 0.0f, 1.0f);
      return Mix(Color::Hex(0xFFB02EFF), Color::Hex(0xFFFBE0FF), a).WithAlpha(a * a);
    });
    p.Star({80, 6}, 22, 7, 7, 12, Color::Hex(0xFFF6C8E0));
    p.RoundRect(58, 12, 44, 14, 5, Shade(trim, 1.6f));
  }
  }), {0.5f, 1.0f - 130.0f / 200.0f});
}

// The waypoints in picture pixels, each kept only once it lies GROOVE_STEP or more from the last
// one kept (the end always stays): a pixel's nearest segment is then never more than one segment
// away from its neighbour's.
std::vector<Vec2> GroovePoints(const std::vector<cp::Vec3>& waypoints, float ox, float oyTop, float ppu) {
  constexpr float GROOVE_STEP = 1.5f;
  std::vector<Vec2> points;
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    const Vec2 p{(waypoints[i].x - ox) * ppu, (oyTop - waypoints[i].y) * ppu};
    if (points.empty() || glm::length(p - points.back()) >= GROOVE_STEP) {
      points.push_back(p);
    } else if (i + 1 == waypoints.size()) {
      // The end stays: it takes the place of the last point kept, unless that one is the start.
      if (points.size() > 1) points.back() = p;
      else points.push_back(p);
    }
  }
  return points;
}

// Distances to the polyline `points` (pixels) for every pixel within `reach` of it. Every pixel
// the path crosses starts with its own segment; two sweeps then hand each pixel the nearest
// segment its neighbours know of. The cost follows the picture's size and the path's length, not
// its number of points nor how often it passes a pixel (measuring each pixel against every segment
// near it took seconds for a path of many points). Where two far parts of the path nearly meet, a
// pixel may keep the farther of two almost equal distances.
void PathDistances(const std::vector<Vec2>& points, int W, int H, float reach, std::vector<float>& dist) {
  std::vector<std::int32_t> segment(dist.size(), -1);
  auto offer = [&](int x, int y, std::int32_t s) {
    const std::size_t i = static_cast<std::size_t>(y) * W + x;
    const float d = SdSegment({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f},
                              points[static_cast<std::size_t>(s)], points[static_cast<std::size_t>(s) + 1]);
    if (d < dist[i]) dist[i] = d, segment[i] = s;
  };
  for (std::size_t s = 0; s + 1 < points.size(); ++s) {
    const Vec2 a = points[s], b = points[s + 1];
    const int steps = static_cast<int>(std::ceil(glm::length(b - a) * 2.0f));
    for (int k = 0; k <= steps; ++k) {
      const Vec2 q = steps > 0 ? a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)) : a;
      const int x = static_cast<int>(std::floor(q.x)), y = static_cast<int>(std::floor(q.y));
      if (x >= 0 && y >= 0 && x < W && y < H) offer(x, y, static_cast<std::int32_t>(s));
    }
  }
  // A neighbour's segment and the two beside it along the path, so that a pixel's nearest segment
  // can slide along the path from one pixel to the next.
  const auto last = static_cast<std::int32_t>(points.size()) - 2;
  auto from = [&](int x, int y, int nx, int ny) {
    if (nx < 0 || ny < 0 || nx >= W || ny >= H) return;
    const std::size_t n = static_cast<std::size_t>(ny) * W + nx;
    const std::int32_t s = segment[n];
    if (s < 0 || dist[n] > reach + 2.0f || s == segment[static_cast<std::size_t>(y) * W + x]) return;
    offer(x, y, s);
    if (s > 0) offer(x, y, s - 1);
    if (s < last) offer(x, y, s + 1);
  };
  // Down the picture from the rows above and the left, then up it from the rows below and the right.
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      from(x, y, x - 1, y - 1);
      from(x, y, x, y - 1);
      from(x, y, x + 1, y - 1);
      from(x, y, x - 1, y);
    }
    for (int x = W - 1; x >= 0; --x) from(x, y, x + 1, y);
  }
  for (int y = H - 1; y >= 0; --y) {
    for (int x = W - 1; x >= 0; --x) {
      from(x, y, x + 1, y + 1);
      from(x, y, x, y + 1);
      from(x, y, x - 1, y + 1);
      from(x, y, x + 1, y);
    }
    for (int x = 0; x < W; ++x) from(x, y, x - 1, y);
  }
}

}  // namespace

const cp::Sprite& HolePicture(int n) {
  static std::array<cp::Sprite, HOLE_PICTURES> holes;
  n = std::clamp(n, 0, HOLE_PICTURES - 1);
  auto& s = holes[static_cast<std::size_t>(n)];
  if (!s) s = Hole(n);
  return s;
}

cp::Sprite PathGroove(const std::vector<cp::Vec3>& waypoints, float width) {
  if (waypoints.size() < 2) return {};
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& w : waypoints) x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
  const float ppu = 64.0f;  // a soft picture, smoothed up when drawn
  const float margin = width;
  const float spanX = std::ceil((x1 - x0 + 2 * margin) * ppu), spanY = std::ceil((y1 - y0 + 2 * margin) * ppu);
  if (!(spanX > 0.0f && spanY > 0.0f && spanX <= 4096.0f && spanY <= 4096.0f)) return {};
  const int W = static_cast<int>(spanX), H = static_cast<int>(spanY);
  const float ox = x0 - margin, oyTop = y1 + margin;
  const float half = width * 0.5f * ppu;
  // Distance from every pixel near the path to the path: only pixels within the groove and its
  // halo need it.
  const std::vector<Vec2> points = GroovePoints(waypoints, ox, oyTop, ppu);
  cp::Sprite s = cp::Sprite::Of(Painted(W, H, "path groove", [=](Paint& p) {
  std::vector<float> dist(static_cast<std::size_t>(W) * H, 1e9f);
  PathDistances(points, W, H, half + 7.0f, dist);
  p.Each([&](int x, int y) {
    const float d = dist[static_cast<std::size_t>(y) * W + x];
    if (d > half + 6) return Color::Clear();
    const float u = d / half;  // 0 centre, 1 edge
    if (u > 1.0f) {
      // A soft dark halo outside the lip.
      const float a = std::clamp(1.0f - (d - half) / 6.0f, 0.0f, 1.0f);
      return Color{0, 0, 0, a * 0.35f};
    }
    // The groove: a dark channel with a lit lip on both sides.
    const float lip = std::pow(std::clamp((u - 0.72f) / 0.28f, 0.0f, 1.0f), 0.8f);
    Color c = Mix(Color::Hex(0x0B0E1AFF), Color::Hex(0x262C44FF), 0.6f * (1 - u));
    c = Mix(c, Color::Hex(0xA8B4D8FF), lip * (1.0f - std::pow(u, 12.0f)) * 0.65f);
    c.a = std::clamp((1.0f - u) * half + 0.5f, 0.0f, 1.0f) * 0.92f;
    return c;
  });
  }), ppu);
  // Pivot at the world origin, so the sprite sits right on an object at (0, 0).
  s.pivot = {(0.0f - ox) * ppu / static_cast<float>(W), (0.0f - (oyTop - static_cast<float>(H) / ppu)) * ppu / static_cast<float>(H)};
  return s;
}

const cp::Sprite& Cannon(int look) {
  static std::map<int, cp::Sprite> cache;
  look = std::clamp(look, 1, CANNON_LOOKS);
  auto it = cache.find(look);
  if (it != cache.end()) return it->second;
  return cache.emplace(look, MakeCannon(look, false)).first->second;
}

const cp::Sprite& CannonFire(int look) {
  static std::map<int, cp::Sprite> cache;
  look = std::clamp(look, 1, CANNON_LOOKS);
  auto it = cache.find(look);
  if (it != cache.end()) return it->second;
  return cache.emplace(look, MakeCannon(look, true)).first->second;
}

std::shared_ptr<const cp::SkeletonData> CannonSkeleton() {
  static std::shared_ptr<const cp::SkeletonData> data = [] {
    auto d = std::make_shared<cp::SkeletonData>();
    d->name = "cannon";
    using E = cp::SkeletonEffect;
    for (int n = 1; n <= CANNON_LOOKS; ++n) {
      const std::string k = std::to_string(n);
      d->clips.push_back({"idle" + k, 1.6f, E::Breathe, 0.015f, {}, cp::Color::White()});
      d->clips.push_back({"ban" + k, 0.3f, E::Recoil, 0.16f, CannonFire(n), cp::Color::White()});
      d->clips.push_back({"begin" + k, 1.2f, E::FadeIn, 0.0f, {}, cp::Color::White()});
      d->clips.push_back({"dongbang" + k, 1.0f, E::Shake, 0.05f, {}, cp::Color::Hex(0xA8E4FFFF)});
      d->clips.push_back({"cantshoot" + k, 1.0f, E::Shake, 0.08f, {}, cp::Color::Hex(0xFF8A8AFF)});
    }
    return d;
  }();
  return data;
}

std::shared_ptr<const cp::SkeletonData> EnemySkeleton() {
  static std::shared_ptr<const cp::SkeletonData> data = [] {
    auto d = std::make_shared<cp::SkeletonData>();
    d->name = "enemy";
    using E = cp::SkeletonEffect;
    const cp::Color w = cp::Color::White();
    d->clips = {{"idle", 2.0f, E::Bob, 0.06f, {}, w},        {"hello", 1.0f, E::Pulse, 0.2f, {}, w},
                {"shoot", 0.4f, E::Recoil, 0.15f, {}, w},    {"shoott", 0.4f, E::Recoil, 0.15f, {}, w},
                {"shootp", 0.4f, E::Recoil, 0.15f, {}, w},   {"trungdan", 0.5f, E::Flash, 0.9f, {}, w},
                {"caution", 0.6f, E::Shake, 0.06f, {}, cp::Color::Hex(0xFF9A9AFF)},
                {"bienmat", 0.8f, E::FadeOut, 0.0f, {}, w}, {"hienra", 0.8f, E::FadeIn, 0.0f, {}, w},
                {"begin", 1.0f, E::FadeIn, 0.0f, {}, w}};
    return d;
  }();
  return data;
}

}  // namespace content::art
