#pragma once
// The quads of one frame in the order they are drawn, in target pixels. Consecutive quads with the
// same image, blend mode and clip form one batch: one geometry call on the back end. Given the
// target's size, it leaves out what falls wholly outside the target or the clip (a long scroll of
// which only a screen shows), so that neither the back end nor the batching sees it.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Image.h"

namespace cp {

enum class Blend : std::uint8_t { Alpha, Add };

struct DrawVertex {
  float x, y;  // target pixels, y down
  float u, v;  // 0..1 over the image
  std::uint8_t r, g, b, a;
};

class DrawList {
 public:
  struct Batch {
    const Image* image;  // null: plain colour
    Blend blend;
    std::optional<IntRect> clip;
    std::size_t firstIndex, indexCount;
  };

  // Clears the quads, the clip and the target.
  void Clear();
  // The target's size in pixels: quads wholly outside it, or outside the clip, are left out. None
  // (the default): every quad is kept.
  void SetTarget(int width, int height) { target_ = IntRect{0, 0, width, height}; }
  // Pixel clip for the quads that follow (scroll views), or none.
  void SetClip(std::optional<IntRect> clip) { clip_ = clip; }
  const std::optional<IntRect>& clip() const { return clip_; }

  // A quad from four corners (top left, top right, bottom right, bottom left) and the image
  // region it shows in pixels of the image.
  void Quad(const Image* image, const Vec2 corners[4], const IntRect& region, const Color& color,
            Blend blend = Blend::Alpha);
  // The same with uv coordinates given directly (u0,v0 top left .. u1,v1 bottom right).
  void QuadUV(const Image* image, const Vec2 corners[4], float u0, float v0, float u1, float v1,
              const Color& color, Blend blend = Blend::Alpha);
  // An axis-aligned rectangle in target pixels.
  void Rect(const Image* image, float x, float y, float w, float h, const IntRect& region, const Color& color,
            Blend blend = Blend::Alpha);
  void Fill(float x, float y, float w, float h, const Color& color);
  // A triangle fan around a centre (radial fills), one colour.
  void Triangles(const Image* image, const std::vector<DrawVertex>& vertices, Blend blend = Blend::Alpha);

  // Appends everything in `other`, in order, with each upright, unflipped picture drawn at a size
  // other than its own replaced by a copy made at that size and placed on whole pixels (for the
  // software renderer, which copies unscaled pictures several times faster than it scales them).
  void AppendExact(const DrawList& other);

  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  const std::vector<Batch>& batches() const { return batches_; }
  std::size_t quadCount() const { return quads_; }

 private:
  Batch& BatchFor(const Image* image, Blend blend, std::size_t addIndices);
  // Whether nothing of the box [x0,x1]×[y0,y1] (target pixels) can show: outside the target or
  // the clip.
  bool Hidden(float x0, float y0, float x1, float y1) const;
  std::optional<IntRect> target_;
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  std::vector<Batch> batches_;
  std::optional<IntRect> clip_;
  std::size_t quads_ = 0;
};

}  // namespace cp
