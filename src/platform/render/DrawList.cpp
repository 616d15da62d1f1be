#include "platform/render/DrawList.h"

namespace cp {

void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clip_.reset();
  quads_ = 0;
}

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
  const std::uint8_t r = Color::Byte(color.r), g = Color::Byte(color.g), b = Color::Byte(color.b),
                     a = Color::Byte(color.a);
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
  const std::size_t count = vertices.size() / 3 * 3;
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(count));
  BatchFor(image, blend, count);
  for (std::size_t i = 0; i < count; ++i) indices_.push_back(base + static_cast<int>(i));
}

}  // namespace cp
