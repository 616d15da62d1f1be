/*
 * Gathers quads and loose triangles into shared vertex and index lists, cut into batches that each
 * cover one run of indices with the same image, blend and clip. Rectangles and fills pass through
 * Quad(), which turns pixel regions into texture coordinates, to QuadUV(), which drops what cannot
 * show and appends the rest. AppendExact() replays another list through the same path, swapping
 * scaled pictures for ones resized to their size on screen.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/render/PixelFrames.h"

namespace cp {

// The clip and the target go too, so both have to be set again before the next drawing.
void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clip_.reset();
  target_.reset();
  quads_ = 0;
}

bool DrawList::Hidden(float x0, float y0, float x1, float y1) const {
  // A pixel is drawn when its centre is inside: a box that only touches an edge shows nothing.
  const auto outside = [&](const IntRect& r) {
    return x1 <= static_cast<float>(r.x) || y1 <= static_cast<float>(r.y) || x0 >= static_cast<float>(r.x + r.w) ||
           y0 >= static_cast<float>(r.y + r.h);
  };
  return (target_ && outside(*target_)) || (clip_ && outside(*clip_));
}

// Looks only at the last batch, which keeps the drawing order: images A, B, A make three batches.
// A new batch starts at the present end of indices_, so call this before appending, and then
// append exactly `addIndices` indices.
DrawList::Batch& DrawList::BatchFor(const Image* image, Blend blend, std::size_t addIndices) {
  if (batches_.empty() || batches_.back().image != image || batches_.back().blend != blend ||
      batches_.back().clip != clip_)
    batches_.push_back({image, blend, clip_, indices_.size(), 0});
  batches_.back().indexCount += addIndices;
  return batches_.back();
}

void DrawList::QuadUV(const Image* image, const Vec2 c[4], float u0, float v0, float u1, float v1,
                      const Color& color, Blend blend) {
  if (color.a <= 0.0f) return;
  // Without a target nothing is tested, not even against the clip. The corners may be turned, so
  // their bounding box is what gets compared.
  if (target_) {
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    if (Hidden(x0, y0, x1, y1)) return;
  }
  const std::uint8_t r = Color::Byte(color.r), g = Color::Byte(color.g), b = Color::Byte(color.b),
                     a = Color::Byte(color.a);
  // Taken before the corners are added, so it is the number of the first one.
  const int base = static_cast<int>(vertices_.size());
  vertices_.push_back({c[0].x, c[0].y, u0, v0, r, g, b, a});
  vertices_.push_back({c[1].x, c[1].y, u1, v0, r, g, b, a});
  vertices_.push_back({c[2].x, c[2].y, u1, v1, r, g, b, a});
  vertices_.push_back({c[3].x, c[3].y, u0, v1, r, g, b, a});
  BatchFor(image, blend, 6);
  // Triangles 0-1-2 and 0-2-3: the order the software back end recognises as a rectangle.
  const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  indices_.insert(indices_.end(), idx, idx + 6);
  ++quads_;
}

void DrawList::Quad(const Image* image, const Vec2 corners[4], const IntRect& region, const Color& color,
                    Blend blend) {
  // An image 64 pixels wide with a region at x 16, 32 wide, gives u from 0.25 to 0.75. Without an
  // image the region is ignored.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (image) {
    const float iw = static_cast<float>(image->width()), ih = static_cast<float>(image->height());
    u0 = static_cast<float>(region.x) / iw;
    v0 = static_cast<float>(region.y) / ih;
    u1 = static_cast<float>(region.x + region.w) / iw;
    v1 = static_cast<float>(region.y + region.h) / ih;
  }
  QuadUV(image, corners, u0, v0, u1, v1, color, blend);
}

void DrawList::Rect(const Image* image, float x, float y, float w, float h, const IntRect& region,
                    const Color& color, Blend blend) {
  const Vec2 c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  Quad(image, c, region, color, blend);
}

void DrawList::Fill(float x, float y, float w, float h, const Color& color) { Rect(nullptr, x, y, w, h, {}, color); }

void DrawList::Triangles(const Image* image, const std::vector<DrawVertex>& vertices, Blend blend) {
  if (vertices.size() < 3) return;
  // Vertices left over from an incomplete triangle are dropped: 8 become 6.
  const std::size_t count = vertices.size() / 3 * 3;
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(count));
  BatchFor(image, blend, count);
  for (std::size_t i = 0; i < count; ++i) indices_.push_back(base + static_cast<int>(i));
}

namespace {
// `value` when it is a whole number (within rounding), else -1.
int Whole(float value) {
  // 31.996 gives 32, while 31.5 is half a pixel off and gives -1.
  const float r = std::round(value);
  return std::fabs(value - r) < 0.01f ? static_cast<int>(r) : -1;
}
}  // namespace

// `other` must be a different list, because references into its vectors are held while this list's
// vectors grow.
void DrawList::AppendExact(const DrawList& other) {
  const auto& v = other.vertices_;
  const auto& idx = other.indices_;
  const std::optional<IntRect> saved = clip_;
  for (const Batch& b : other.batches_) {
    // BatchFor() and Hidden() read clip_, so each batch is replayed under its own clip; the
    // caller's clip comes back at the end.
    clip_ = b.clip;
    std::size_t i = b.firstIndex;
    const std::size_t end = b.firstIndex + b.indexCount;
    while (i < end) {
      const int q = idx[i];
      // QuadUV() writes index runs such as 8 9 10 8 10 11. Triangles() counts straight on, 8 9 10
      // 11 12 13, and fails at the fourth index.
      const bool quad = end - i >= 6 && idx[i + 1] == q + 1 && idx[i + 2] == q + 2 && idx[i + 3] == q &&
                        idx[i + 4] == q + 2 && idx[i + 5] == q + 3;
      if (!quad) {
        // Triangles (radial fills) go as they are, three indices at a time.
        const std::size_t n = std::min<std::size_t>(3, end - i);
        const int base = static_cast<int>(vertices_.size());
        for (std::size_t k = 0; k < n; ++k) vertices_.push_back(v[static_cast<std::size_t>(idx[i + k])]);
        BatchFor(b.image, b.blend, n);
        for (std::size_t k = 0; k < n; ++k) indices_.push_back(base + static_cast<int>(k));
        i += n;
        continue;
      }
      const DrawVertex* p = &v[static_cast<std::size_t>(q)];
      const Vec2 corners[4] = {{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, {p[3].x, p[3].y}};
      // The bytes survive the trip through floats: 128 / 255 comes back from Color::Byte() as 128.
      const Color c{p[0].r / 255.0f, p[0].g / 255.0f, p[0].b / 255.0f, p[0].a / 255.0f};
      // Advanced before the `continue`s below, which would otherwise meet the same quad forever.
      i += 6;
      // Nothing is resized for a picture that does not show.
      if (target_ && Hidden(std::min({p[0].x, p[1].x, p[2].x, p[3].x}), std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
                            std::max({p[0].x, p[1].x, p[2].x, p[3].x}), std::max({p[0].y, p[1].y, p[2].y, p[3].y})))
        continue;
      // Only an unturned, unmirrored rectangle can be replaced by a resized picture drawn with
      // Rect().
      const bool upright = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x &&
                           p[0].v == p[1].v && p[1].u == p[2].u && p[2].v == p[3].v && p[3].u == p[0].u &&
                           p[0].x < p[1].x && p[0].y < p[3].y && p[0].u < p[1].u && p[0].v < p[3].v;
      const bool oneColour = [&] {
        for (int k = 1; k < 4; ++k)
          if (p[k].r != p[0].r || p[k].g != p[0].g || p[k].b != p[0].b || p[k].a != p[0].a) return false;
        return true;
      }();
      if (b.image && upright && oneColour) {
        const float iw = static_cast<float>(b.image->width()), ih = static_cast<float>(b.image->height());
        const int rx = Whole(p[0].u * iw), ry = Whole(p[0].v * ih), rx1 = Whole(p[1].u * iw), ry1 = Whole(p[3].v * ih);
        const int x0 = static_cast<int>(std::lround(p[0].x)), y0 = static_cast<int>(std::lround(p[0].y));
        // Both edges are rounded and the size taken between them: 10.4 to 20.6 becomes 10 to 21,
        // width 11. Neighbours that share an edge therefore still meet.
        const int w = static_cast<int>(std::lround(p[1].x)) - x0, h = static_cast<int>(std::lround(p[3].y)) - y0;
        // The source must be whole pixels and the target at most 2048 a side. A picture already at
        // its own size needs no resizing and keeps its unrounded corners.
        if (rx >= 0 && ry >= 0 && rx1 > rx && ry1 > ry && w > 0 && h > 0 && w <= 2048 && h <= 2048 &&
            (w != rx1 - rx || h != ry1 - ry)) {
          // With no resized picture, the quad falls through and is drawn scaled.
          if (const Image* img = frames::Resized(*b.image, {rx, ry, rx1 - rx, ry1 - ry}, w, h)) {
            Rect(img, static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(w), static_cast<float>(h),
                 {0, 0, w, h}, c, b.blend);
            continue;
          }
        }
      }
      // Corners 0 and 2 give the whole texture span and corner 0 the colour, which fits quads as
      // QuadUV() writes them.
      QuadUV(b.image, corners, p[0].u, p[0].v, p[2].u, p[2].v, c, b.blend);
    }
  }
  clip_ = saved;
}

}  // namespace cp
