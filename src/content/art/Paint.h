#pragma once
// A small painter for art made in code: shapes with smooth edges by signed distance, blended
// over a floating-point canvas, then turned into an engine image.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Image.h"

namespace content::art {

using cp::Color;
using cp::Vec2;

class Paint {
 public:
  Paint(int w, int h);
  int w() const { return w_; }
  int h() const { return h_; }

  // Over-blends colour `c` at pixel (x, y) with coverage 0..1.
  void Blend(int x, int y, const Color& c, float coverage = 1.0f);
  // For every pixel of the box, d = sdf(centre of pixel): negative inside. The colour may vary.
  void Shape(float x0, float y0, float x1, float y1, const std::function<float(Vec2)>& sdf,
             const std::function<Color(Vec2)>& color, float soft = 1.0f);
  void Circle(Vec2 c, float r, const Color& color, float soft = 1.0f);
  void Ring(Vec2 c, float r, float width, const Color& color, float soft = 1.0f);
  void RoundRect(float x, float y, float w, float h, float radius, const Color& color, float soft = 1.0f);
  void RoundRectGradient(float x, float y, float w, float h, float radius, const Color& top, const Color& bottom);
  void Line(Vec2 a, Vec2 b, float width, const Color& color, float soft = 1.0f);
  void Polygon(const std::vector<Vec2>& pts, const Color& color, float soft = 1.0f);
  void Star(Vec2 c, float outer, float inner, int points, float rotationDeg, const Color& color);
  // Calls fn for every pixel; fn returns the colour to blend there (alpha 0 leaves it).
  void Each(const std::function<Color(int x, int y)>& fn);

  std::shared_ptr<cp::Image> ToImage(const std::string& name) const;
  // The canvas as straight-alpha RGBA pixels (w × h of them).
  void WritePixels(std::uint32_t* out) const;

 private:
  int w_, h_;
  std::vector<float> px_;  // premultiplied r g b a
};

// A w × h picture that `paint` paints onto a clear canvas: at once, or the first time its pixels
// are read while painting on demand is on (SetPaintOnDemand in Art.h). `paint` keeps what it
// needs by value.
std::shared_ptr<const cp::Image> Painted(int w, int h, const std::string& name, std::function<void(Paint&)> paint);
// The same picture, never painted here: its pixels are made when first read (on any thread).
std::shared_ptr<const cp::Image> PaintedLater(int w, int h, const std::string& name, std::function<void(Paint&)> paint);
// Whether pictures are painted on demand (SetPaintOnDemand in Art.h).
bool PaintingOnDemand();

// Signed distances.
float SdCircle(Vec2 p, Vec2 c, float r);
float SdSegment(Vec2 p, Vec2 a, Vec2 b);
float SdRoundBox(Vec2 p, Vec2 centre, Vec2 half, float r);
float SdPolygon(Vec2 p, const std::vector<Vec2>& v);

// Colour helpers.
Color Mix(const Color& a, const Color& b, float t);
Color Shade(const Color& c, float k);  // k < 1 darker, > 1 lighter (towards white)
Color Hsv(float h, float s, float v, float a = 1.0f);
// Value noise in [0, 1), tileable over `period` cells.
float Noise(float x, float y, unsigned seed);

}  // namespace content::art
