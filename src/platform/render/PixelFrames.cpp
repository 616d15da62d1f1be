/*
 * Makes pictures at the exact size, squeeze, angle and tint they are drawn with, and keeps them so
 * that later frames only copy them. Resized and Squeezed reduce a request to a key, and Lookup
 * runs the costly pixel loop only when that key is new. In the loops Sample adds up alpha-weighted
 * colour and Store turns the sum back into straight alpha. EndFrame moves the clock that ages
 * entries. The cache takes no lock, so calls must not overlap between threads, and it owns the
 * images: callers must not delete them or keep them past their expiry.
 */
#include "platform/render/PixelFrames.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/core/Math.h"

namespace cp::frames {

namespace {

// EndFrame checks this only on every 60th frame, so an entry goes 241 to 300 frames after its last
// use: one last used in frame 10 goes at 300.
constexpr std::uint64_t FORGET_AFTER_FRAMES = 240;

// The pointer keeps an image at one address while the map grows, and lets an Entry move although
// an Image cannot.
struct Entry {
  std::unique_ptr<Image> image;
  std::uint64_t lastUsed;
};

struct Cache {
  std::unordered_map<std::uint64_t, Entry> entries;
  std::uint64_t frame = 0;
};

Cache& TheCache() {
  static Cache c;
  return c;
}

// The source counts by id, not by content, so its pixels must not change once copies exist. Kind
// is 0 for Resized and 1 or more for Squeezed, which keeps the two apart.
std::uint64_t Key(const Image& source, const IntRect& r, int w, int h, int kind) {
  std::uint64_t k = source.id() * 0x9E3779B97F4A7C15ull;
  for (int v : {r.x, r.y, r.w, r.h, w, h, kind}) k = (k ^ static_cast<std::uint64_t>(v + 0x10000)) * 0x100000001B3ull;
  return k;
}

// Bilinear sample (straight alpha weighted by alpha) of the region at a point in region pixels.
void Sample(const Image& src, const IntRect& r, float x, float y, float out[4]) {
  // Pixel centres lie at .5, so x = 2.0 mixes pixels 1 and 2 equally. The clamp stays inside the
  // region, so neighbouring art in the same image does not bleed in.
  const float fx = std::clamp(x - 0.5f, 0.0f, static_cast<float>(r.w - 1));
  const float fy = std::clamp(y - 0.5f, 0.0f, static_cast<float>(r.h - 1));
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, r.w - 1), y1 = std::min(y0 + 1, r.h - 1);
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  out[0] = out[1] = out[2] = out[3] = 0.0f;
  const int xs[2] = {x0, x1}, ys[2] = {y0, y1};
  const float wx[2] = {1 - tx, tx}, wy[2] = {1 - ty, ty};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      std::uint8_t cr, cg, cb, ca;
      Image::Unpack(src.at(r.x + xs[i], r.y + ys[j]), cr, cg, cb, ca);
      const float w = wx[i] * wy[j], a = static_cast<float>(ca) / 255.0f;
      // Weighting by alpha keeps the hidden colour of transparent pixels out: half opaque red and
      // half transparent gives 127.5 with alpha 0.5, which Store divides back to 255.
      out[0] += w * a * cr, out[1] += w * a * cg, out[2] += w * a * cb, out[3] += w * a;
    }
}

void Store(Image& img, int x, int y, const float acc[4], float count, const Color& tint = Color::White()) {
  const float a = acc[3] / count * tint.a;
  // Also guards the divisions by acc[3] below.
  if (a <= 0.0f) {
    img.at(x, y) = Image::Pack(0, 0, 0, 0);
    return;
  }
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
  // Colour is divided by the summed alpha, not by count; only alpha is averaged over all samples,
  // so empty ones thin the pixel without darkening it.
  img.at(x, y) = Image::Pack(byte(acc[0] / acc[3] * tint.r), byte(acc[1] / acc[3] * tint.g), byte(acc[2] / acc[3] * tint.b),
                             byte(a * 255.0f));
}

template <typename Make>
const Image* Lookup(std::uint64_t key, Make make) {
  Cache& c = TheCache();
  auto it = c.entries.find(key);
  if (it == c.entries.end()) it = c.entries.emplace(key, Entry{make(), c.frame}).first;
  // Stamped on hits as well, so a picture in steady use does not expire.
  it->second.lastUsed = c.frame;
  return it->second.image.get();
}

}  // namespace

const Image* Resized(const Image& source, const IntRect& region, int w, int h) {
  if (w <= 0 || h <= 0 || region.w <= 0 || region.h <= 0) return nullptr;
  return Lookup(Key(source, region, w, h, 0), [&] {
    auto img = std::make_unique<Image>(w, h, source.name() + " @" + std::to_string(w));
    // Shrinking averages a 3 × 3 grid of bilinear samples per target pixel; enlarging takes one.
    const float sx = static_cast<float>(region.w) / static_cast<float>(w), sy = static_cast<float>(region.h) / static_cast<float>(h);
    const int n = sx > 1.0f || sy > 1.0f ? 3 : 1;
    const float count = static_cast<float>(n * n);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float acc[4] = {0, 0, 0, 0};
        for (int j = 0; j < n; ++j)
          for (int i = 0; i < n; ++i) {
            float s[4];
            // Halving a 100 pixel wide region, target pixel 10 samples at 20.33, 21 and 21.67. At
            // equal size the one sample hits the pixel's centre and copies it unblended.
            Sample(source, region, (static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / static_cast<float>(n)) * sx,
                   (static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / static_cast<float>(n)) * sy, s);
            for (int k = 0; k < 4; ++k) acc[k] += s[k];
          }
        Store(*img, x, y, acc, count);
      }
    return img;
  });
}

// Must round just as Squeezed does, so that a fade computed from it fits the frame returned. The
// result is at least one step, never 0.
float RoundedSqueeze(float squeeze) {
  return static_cast<float>(std::clamp(static_cast<int>(std::lround(squeeze * SQUEEZE_STEPS)), 1, SQUEEZE_STEPS)) /
         SQUEEZE_STEPS;
}

const Image* Squeezed(const Image& source, const IntRect& region, int d, float squeeze, float degrees,
                      const Color& tint) {
  if (d <= 0 || region.w <= 0 || region.h <= 0) return nullptr;
  const int qs = std::clamp(static_cast<int>(std::lround(squeeze * SQUEEZE_STEPS)), 1, SQUEEZE_STEPS);
  // A half turn is taken to leave the mark looking the same, so -30 and 150 degrees share a frame.
  float turn = std::fmod(degrees, 180.0f);
  if (turn < 0) turn += 180.0f;
  // The remainder brings an angle that rounds up to 180 back to step 0.
  const int qa = static_cast<int>(std::lround(turn / (180.0f / ANGLE_STEPS))) % ANGLE_STEPS;
  const int packedTint = static_cast<int>(Color::Byte(tint.r)) << 24 | Color::Byte(tint.g) << 16 | Color::Byte(tint.b) << 8 |
                         Color::Byte(tint.a);
  // Going through uint32 stops a red of 128 or more, which sets the sign bit, from filling the
  // upper half with ones.
  return Lookup(Key(source, region, d, qs, 1 + qa) ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(packedTint)) << 17), [&] {
    auto img = std::make_unique<Image>(d, d, source.name() + " mark");
    const float k = static_cast<float>(qs) / SQUEEZE_STEPS;
    // Screen y is down: counter-clockwise on screen is a negative angle in pixel space.
    const float a = -static_cast<float>(qa) * (180.0f / ANGLE_STEPS) * DEG2RAD, cs = std::cos(a), sn = std::sin(a);
    const float half = static_cast<float>(d) * 0.5f;
    for (int y = 0; y < d; ++y)
      for (int x = 0; x < d; ++x) {
        float acc[4] = {0, 0, 0, 0};
        for (int j = 0; j < 2; ++j)
          for (int i = 0; i < 2; ++i) {
            // Target pixel -> the mark's own frame: undo the turn, then the squeeze along x.
            const float px = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) * 0.5f - half;
            const float py = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) * 0.5f - half;
            // Dividing by k narrows the mark: with d 20 and k 0.5, u reaches the edge at 10 when
            // the turned offset is only 5.
            const float u = (px * cs + py * sn) / k, v = -px * sn + py * cs;
            // Samples off the mark add nothing, yet Store still divides by 4, which gives soft
            // edges: two opaque hits of four make alpha 0.5.
            if (std::fabs(u) > half || std::fabs(v) > half) continue;
            float s[4];
            Sample(source, region, (u + half) / static_cast<float>(d) * static_cast<float>(region.w),
                   (v + half) / static_cast<float>(d) * static_cast<float>(region.h), s);
            for (int c = 0; c < 4; ++c) acc[c] += s[c];
          }
        Store(*img, x, y, acc, 4.0f, tint);
      }
    return img;
  });
}

// Call once per frame: the count of these calls is the cache's only clock. Pictures looked up
// since the last call survive this one.
void EndFrame() {
  Cache& c = TheCache();
  ++c.frame;
  if (c.frame % 60 != 0) return;
  for (auto it = c.entries.begin(); it != c.entries.end();) {
    if (c.frame - it->second.lastUsed > FORGET_AFTER_FRAMES) it = c.entries.erase(it);
    else ++it;
  }
}

std::size_t CachedFrames() { return TheCache().entries.size(); }

}  // namespace cp::frames
