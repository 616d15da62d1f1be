/*
 * Paints antialiased shapes in software and turns them into images. Each shape method describes
 * itself by a signed distance, negative inside, and hands it to Shape, which turns distance into
 * coverage and lays the colour down through Blend, so later shapes cover earlier ones. The canvas
 * holds floats with colour already multiplied by alpha, and WritePixels divides it out again when
 * packing bytes. Painted and PaintedLater wrap a painting function in an image, run at once or
 * when its pixels are needed. The remaining functions supply distances, colour mixing and
 * repeatable noise.
 */
#include "content/art/Paint.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace content::art {

// Four floats per pixel, all zero, which is fully transparent. The cast comes first so that the
// product is computed in size_t rather than int.
Paint::Paint(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4, 0.0f) {}

// Pixels outside the canvas are dropped, so shapes may cross its edges.
void Paint::Blend(int x, int y, const Color& c, float coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
  // Source-over with premultiplied colour: white at alpha 0.5 on an empty pixel stores 0.5 in all
  // four channels, and a second coat makes them 0.75.
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

// The box must enclose the shape's hard edge; the margin for softness is added here. soft is the
// width of the edge ramp and must be above zero, since the distance is divided by it.
void Paint::Shape(float x0, float y0, float x1, float y1, const std::function<float(Vec2)>& sdf,
                  const std::function<Color(Vec2)>& color, float soft) {
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - soft - 1))), iy0 = std::max(0, static_cast<int>(std::floor(y0 - soft - 1)));
  const int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1 + soft + 1))), iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1 + soft + 1)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      // Distances are measured at the pixel's centre, not its corner.
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = sdf(p);
      // The ramp is centred on the edge: with soft 4, coverage is 1 at distance -2, 0.5 at 0, 0.25
      // at 1 and 0 at 2.
      const float cov = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
      if (cov > 0.0f) Blend(x, y, color(p), cov);
    }
}

void Paint::Circle(Vec2 c, float r, const Color& color, float soft) {
  Shape(c.x - r, c.y - r, c.x + r, c.y + r, [=](Vec2 p) { return SdCircle(p, c, r); }, [=](Vec2) { return color; }, soft);
}

// r is the middle of the band: radius 40 with width 6 covers 37 to 43.
void Paint::Ring(Vec2 c, float r, float width, const Color& color, float soft) {
  Shape(c.x - r - width, c.y - r - width, c.x + r + width, c.y + r + width,
        [=](Vec2 p) { return std::fabs(SdCircle(p, c, r)) - width * 0.5f; }, [=](Vec2) { return color; }, soft);
}

void Paint::RoundRect(float x, float y, float w, float h, float radius, const Color& color, float soft) {
  const Vec2 c{x + w / 2, y + h / 2}, half{w / 2, h / 2};
  Shape(x, y, x + w, y + h, [=](Vec2 p) { return SdRoundBox(p, c, half, radius); }, [=](Vec2) { return color; }, soft);
}

void Paint::RoundRectGradient(float x, float y, float w, float h, float radius, const Color& top, const Color& bottom) {
  const Vec2 c{x + w / 2, y + h / 2}, half{w / 2, h / 2};
  Shape(x, y, x + w, y + h, [=](Vec2 p) { return SdRoundBox(p, c, half, radius); },
        [=](Vec2 p) { return Mix(top, bottom, std::clamp((p.y - y) / h, 0.0f, 1.0f)); });
}

// The ends are round and reach half the width beyond a and b.
void Paint::Line(Vec2 a, Vec2 b, float width, const Color& color, float soft) {
  const float r = width * 0.5f;
  Shape(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
        [=](Vec2 p) { return SdSegment(p, a, b) - r; }, [=](Vec2) { return color; }, soft);
}

void Paint::Polygon(const std::vector<Vec2>& pts, const Color& color, float soft) {
  if (pts.size() < 3) return;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& p : pts) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  // pts is captured by reference, which works because Shape finishes before this method returns.
  Shape(x0, y0, x1, y1, [&](Vec2 p) { return SdPolygon(p, pts); }, [=](Vec2) { return color; }, soft);
}

void Paint::Star(Vec2 c, float outer, float inner, int points, float rot, const Color& color) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Subtracting 90 degrees puts the first tip straight up when rot is 0. Tips and notches
    // alternate, so 4 points give 8 corners, 45 degrees apart.
    const float a = (rot - 90.0f) * cp::DEG2RAD + cp::PI * static_cast<float>(i) / static_cast<float>(points);
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  Polygon(pts, color);
}

void Paint::Each(const std::function<Color(int, int)>& fn) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const Color c = fn(x, y);
      if (c.a > 0.0f) Blend(x, y, c, 1.0f);
    }
}

std::shared_ptr<cp::Image> Paint::ToImage(const std::string& name) const {
  auto img = std::make_shared<cp::Image>(w_, h_, name);
  WritePixels(img->pixels());
  return img;
}

void Paint::WritePixels(std::uint32_t* out) const {
  const std::size_t n = static_cast<std::size_t>(w_) * h_;
  for (std::size_t i = 0; i < n; ++i) {
    const float* p = &px_[i * 4];
    const float a = p[3];
    // A pixel with almost no alpha is written as transparent black instead of dividing by zero.
    const float inv = a > 1e-6f ? 1.0f / a : 0.0f;
    out[i] = cp::Image::Pack(Color::Byte(p[0] * inv), Color::Byte(p[1] * inv), Color::Byte(p[2] * inv), Color::Byte(a));
  }
}

namespace {
std::atomic<bool> paintOnDemand{false};
}

// Affects only later calls of Painted; it does not paint images that are already waiting.
void SetPaintOnDemand(bool onDemand) { paintOnDemand.store(onDemand); }

bool PaintingOnDemand() { return paintOnDemand.load(); }

// The image keeps the painting function, so whatever it captures must still be valid when it runs.
std::shared_ptr<const cp::Image> PaintedLater(int w, int h, const std::string& name, std::function<void(Paint&)> paint) {
  // The canvas and the image must agree in size, because WritePixels fills as many pixels as the
  // canvas has.
  w = std::max(w, 1), h = std::max(h, 1);  // as the image clamps them
  return std::make_shared<cp::Image>(w, h, name, [w, h, paint = std::move(paint)](std::uint32_t* out) {
    Paint p(w, h);
    paint(p);
    p.WritePixels(out);
  });
}

std::shared_ptr<const cp::Image> Painted(int w, int h, const std::string& name, std::function<void(Paint&)> paint) {
  auto img = PaintedLater(w, h, name, std::move(paint));
  // Asking for the pixels is what makes the painting happen now.
  if (!paintOnDemand.load()) img->pixels();
  return img;
}

float SdCircle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

float SdSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float d = glm::dot(ba, ba);
  // h is the nearest point's place along the segment, 0 at a and 1 at b; when both ends coincide
  // it stays 0 and the result is the distance to a point.
  const float h = d > 0 ? std::clamp(glm::dot(pa, ba) / d, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h);
}

// Measures to a box shrunk by r, then subtracts r to round the corners. At the centre of a box
// with half size (52, 33) and r 14, q is (-38, -19), giving -19 - 14 = -33, the distance to the
// nearest side.
float SdRoundBox(Vec2 p, Vec2 centre, Vec2 half, float r) {
  const Vec2 q = glm::abs(p - centre) - half + Vec2(r);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Works in squared distances and takes one root at the end. Neighbouring points must differ,
// because each edge's squared length is a divisor.
float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    // The sign flips for each edge crossed by a horizontal ray from p, so an odd number of
    // crossings means inside; the winding direction does not matter.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

Color Mix(const Color& a, const Color& b, float t) { return cp::Lerp(a, b, t); }

Color Shade(const Color& c, float k) {
  if (k <= 1.0f) return {c.r * k, c.g * k, c.b * k, c.a};
  const float t = std::min(1.0f, k - 1.0f);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color Hsv(float h, float s, float v, float a) {
  // Hue is counted in turns and wraps: 1.25 and -0.75 both mean 0.25.
  h = h - std::floor(h);
  const float i = std::floor(h * 6.0f), f = h * 6.0f - i;
  const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  // A tiny negative hue can round to exactly 1 after wrapping; the remainder brings sector 6 back
  // to 0.
  switch (static_cast<int>(i) % 6) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
  }
}

namespace {
float Hash(int x, int y, unsigned seed) {
  // Unsigned arithmetic wraps by definition, so negative cells work too and equal inputs give
  // equal results. The 24 bits kept below fit a float exactly, giving values from 0 to just under
  // 1.
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / 16777216.0f;
}
}  // namespace

float Noise(float x, float y, unsigned seed) {
  // floor rather than a plain cast, so that -0.25 falls in cell -1 at 0.75 and the pattern
  // continues smoothly across zero.
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  // Eases the blend so that its slope is zero at the cell borders, which hides the grid: 0.25
  // becomes about 0.156.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

}  // namespace content::art
