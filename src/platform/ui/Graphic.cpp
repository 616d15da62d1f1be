/*
 * Turns pictures and texts into textured quads and triangles on a draw list. Layout is done in
 * virtual pixels with y up, and the draw context converts the corners to the screen at the end. An
 * image works out which part of its picture to show, then draws it whole, in nine parts or partly
 * filled. A text is split into lines, and each line is rendered to a picture of its own and placed
 * by the alignments. The context's tint multiplies the graphic's own colour, and a result with no
 * alpha draws nothing.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/scene/Object.h"

namespace cp::ui {

// The nearest rectangle wins, the object's own before its ancestors'. With neither a RectTransform
// nor a canvas up to the root the result is empty, and an image then draws nothing.
RectF Graphic::rect() const {
  if (auto* rt = object().Get<RectTransform>()) return rt->Rect();
  if (auto* c = object().Get<Canvas>()) return c->rect();
  for (Object* p = object().parent(); p; p = p->parent()) {
    if (auto* rt = p->Get<RectTransform>()) return rt->Rect();
    if (auto* c = p->Get<Canvas>()) return c->rect();
  }
  return {};
}

namespace {

// Emits the virtual rectangle [x0,x1]×[y0,y1] showing image region [u0,u1]×[v0,v1] (v down).
void EmitPart(DrawList& list, const UIDrawContext& ctx, const cp::Image* img, float x0, float y0, float x1, float y1,
              float u0, float v0, float u1, float v1, const Color& c) {
  // Empty parts are dropped here, so callers may pass borders of zero width.
  if (x1 <= x0 || y1 <= y0) return;
  // The corners run from the top left clockwise; y1 is the top on the canvas and goes with v0, the
  // top of the image region.
  const Vec2 corners[4] = {ctx.ToScreen({x0, y1}), ctx.ToScreen({x1, y1}), ctx.ToScreen({x1, y0}), ctx.ToScreen({x0, y0})};
  list.QuadUV(img, corners, u0, v0, u1, v1, c);
}

}  // namespace

void Image::EmitGraphic(DrawList& list, const UIDrawContext& ctx) const {
  RectF r = rect();
  const Color c = color * ctx.tint;
  // Besides saving work, this keeps the divisions by r.w and r.h below away from zero.
  if (c.a <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return;
  const cp::Image* img = sprite.image.get();
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (img) {
    const float iw = static_cast<float>(img->width()), ih = static_cast<float>(img->height());
    // The sprite's pixels become fractions of the whole image: x 64 and width 32 in an image 256
    // wide give u from 0.25 to 0.375.
    u0 = static_cast<float>(sprite.rect.x) / iw;
    v0 = static_cast<float>(sprite.rect.y) / ih;
    u1 = static_cast<float>(sprite.rect.x + sprite.rect.w) / iw;
    v1 = static_cast<float>(sprite.rect.y + sprite.rect.h) / ih;
    if (preserveAspect && sprite.rect.w > 0 && sprite.rect.h > 0) {
      const float aspect = static_cast<float>(sprite.rect.w) / static_cast<float>(sprite.rect.h);
      // Shrinks the longer side and centres the result: a square sprite in a 200 by 100 rectangle
      // is drawn 100 wide, moved right by 50.
      if (r.w / r.h > aspect) {
        const float w = r.h * aspect;
        r.x += (r.w - w) * 0.5f;
        r.w = w;
      } else {
        const float h = r.w / aspect;
        r.y += (r.h - h) * 0.5f;
        r.h = h;
      }
    }
  }
  // Without a picture or borders a sliced image falls through to the single quad at the end.
  if (type == Type::Sliced && img && sprite.sliced()) {
    const float iw = static_cast<float>(img->width()), ih = static_cast<float>(img->height());
    const float k = pixelsPerUnitMultiplier;
    float l = static_cast<float>(sprite.border[0]) * k, b = static_cast<float>(sprite.border[1]) * k;
    float rr = static_cast<float>(sprite.border[2]) * k, t = static_cast<float>(sprite.border[3]) * k;
    // Borders shrink together when the rectangle is smaller than they are.
    if (l + rr > r.w) { const float f = r.w / (l + rr); l *= f; rr *= f; }
    // For example, borders of 30 and 10 in a height of 20 are halved to 15 and 5, which leaves no
    // middle row.
    if (b + t > r.h) { const float f = r.h / (b + t); b *= f; t *= f; }
    const float xs[4] = {r.x, r.x + l, r.x + r.w - rr, r.x + r.w};
    const float ys[4] = {r.y, r.y + b, r.y + r.h - t, r.y + r.h};
    // The texture cuts use the unscaled borders, so a shrunken or multiplied border shows its
    // whole strip, only smaller or larger.
    const float us[4] = {u0, u0 + static_cast<float>(sprite.border[0]) / iw, u1 - static_cast<float>(sprite.border[2]) / iw, u1};
    // v runs downwards in the image, y upwards on the canvas.
    const float vs[4] = {v1, v1 - static_cast<float>(sprite.border[1]) / ih, v0 + static_cast<float>(sprite.border[3]) / ih, v0};
    // Upright on the screen, the nine parts meet on whole pixels: a part drawn as a plain copy and
    // its stretched neighbour then agree on who owns the pixel at their seam, and nothing of what
    // lies beneath shows through as a thin line.
    const Vec2 o = ctx.ToScreen({xs[0], ys[0]}), ex = ctx.ToScreen({xs[3], ys[0]}), ey = ctx.ToScreen({xs[0], ys[3]});
    // True when the bottom edge is level and the left edge upright on the screen; a turned or
    // skewed image takes the unrounded path below.
    if (std::fabs(ex.y - o.y) < 1e-3f && std::fabs(ey.x - o.x) < 1e-3f) {
      float sx[4], sy[4];
      for (int n = 0; n < 4; ++n) {
        sx[n] = std::round(ctx.ToScreen({xs[n], ys[0]}).x);
        sy[n] = std::round(ctx.ToScreen({xs[0], ys[n]}).y);
      }
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          // Rounding can close a thin strip entirely. Both values are whole numbers, so the exact
          // comparison is sound.
          if (sx[i] == sx[i + 1] || sy[j] == sy[j + 1]) continue;
          const Vec2 corners[4] = {{sx[i], sy[j + 1]}, {sx[i + 1], sy[j + 1]}, {sx[i + 1], sy[j]}, {sx[i], sy[j]}};
          list.QuadUV(img, corners, us[i], vs[j + 1], us[i + 1], vs[j], c);
        }
      return;
    }
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        EmitPart(list, ctx, img, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j], c);
    return;
  }
  if (type == Type::Filled) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal) {
      // Rectangle and texture are cut by the same fraction, so the picture is uncovered rather
      // than squeezed: at 0.25 a width of 200 shows its first 50 pixels with the first quarter of
      // u.
      if (fillOrigin == 0) EmitPart(list, ctx, img, r.x, r.y, r.x + r.w * f, r.y + r.h, u0, v0, u0 + (u1 - u0) * f, v1, c);
      else EmitPart(list, ctx, img, r.x + r.w * (1 - f), r.y, r.x + r.w, r.y + r.h, u1 - (u1 - u0) * f, v0, u1, v1, c);
      return;
    }
    if (fillMethod == FillMethod::Vertical) {
      // v1 is the bottom of the picture, so filling from the bottom keeps v1 and moves the upper
      // cut.
      if (fillOrigin == 0) EmitPart(list, ctx, img, r.x, r.y, r.x + r.w, r.y + r.h * f, u0, v1 - (v1 - v0) * f, u1, v1, c);
      else EmitPart(list, ctx, img, r.x, r.y + r.h * (1 - f), r.x + r.w, r.y + r.h, u0, v0, u1, v0 + (v1 - v0) * f, c);
      return;
    }
    // Radial: a fan of thin triangles from the centre, clockwise from the top.
    const int steps = std::max(2, static_cast<int>(std::ceil(64 * f)));
    std::vector<DrawVertex> tri;
    const std::uint8_t cr = Color::Byte(c.r), cg = Color::Byte(c.g), cb = Color::Byte(c.b), ca = Color::Byte(c.a);
    auto vert = [&](float px, float py) {
      const Vec2 s = ctx.ToScreen({px, py});
      // The texture follows the point's place in the rectangle, so the picture stays still while
      // the fan sweeps over it.
      const float fu = (px - r.x) / r.w, fv = 1.0f - (py - r.y) / r.h;
      return DrawVertex{s.x, s.y, u0 + (u1 - u0) * fu, v0 + (v1 - v0) * fv, cr, cg, cb, ca};
    };
    const Vec2 ctr = r.center();
    auto edge = [&](float ang) {
      // The point of the rectangle's edge in direction ang (clockwise from up).
      const float dx = std::sin(ang), dy = std::cos(ang);
      // Distances along the ray to the side edges and to the top or bottom; the nearer one is
      // where it leaves the rectangle. In a 200 by 100 rectangle at 45 degrees these are about 141
      // and 71, which gives the point 50 right of and 50 above the centre. The huge value stands
      // for an edge the ray never meets.
      const float sx = dx != 0 ? (r.w * 0.5f) / std::fabs(dx) : 1e9f, sy = dy != 0 ? (r.h * 0.5f) / std::fabs(dy) : 1e9f;
      const float s = std::min(sx, sy);
      return Vec2(ctr.x + dx * s, ctr.y + dy * s);
    };
    for (int i = 0; i < steps; ++i) {
      const float a0 = 2 * PI * f * static_cast<float>(i) / static_cast<float>(steps);
      const float a1 = 2 * PI * f * static_cast<float>(i + 1) / static_cast<float>(steps);
      const Vec2 p0 = edge(a0), p1 = edge(a1);
      tri.push_back(vert(ctr.x, ctr.y));
      tri.push_back(vert(p0.x, p0.y));
      tri.push_back(vert(p1.x, p1.y));
    }
    list.Triangles(img, tri);
    return;
  }
  EmitPart(list, ctx, img, r.x, r.y, r.x + r.w, r.y + r.h, u0, v0, u1, v1, c);
}

namespace {

// Wraps greedily at spaces, measuring at the virtual font size so that the breaks do not depend on
// the canvas scale. A maxWidth of zero turns wrapping off; wrapping also reduces runs of spaces to
// one.
std::vector<std::string> Lines(const Text& t, float maxWidth) {
  std::vector<std::string> out;
  std::stringstream ss(t.text);
  std::string para;
  while (std::getline(ss, para, '\n')) {
    if (!t.wrap || maxWidth <= 0.0f) {
      out.push_back(para);
      continue;
    }
    std::istringstream words(para);
    std::string word, line;
    while (words >> word) {
      const std::string candidate = line.empty() ? word : line + " " + word;
      // A single word wider than the limit stays whole on its own line, as a break is made only
      // after something is on the line.
      if (!line.empty() && text::Measure(candidate, t.style, t.fontSize).x > maxWidth) {
        out.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    // Also keeps a blank paragraph as an empty line.
    out.push_back(line);
  }
  // Even an empty text has one line, so its preferred height is not zero.
  if (out.empty()) out.emplace_back();
  return out;
}

}  // namespace

float Text::preferredWidth() const {
  float w = 0.0f;
  // The zero width turns wrapping off, but newlines still split; the widest line counts.
  for (const auto& line : Lines(*this, 0.0f)) w = std::max(w, text::Measure(line, style, fontSize).x);
  return w + 2.0f * outline;
}

float Text::preferredHeight() const {
  const auto lines = Lines(*this, wrap ? rect().w : 0.0f);
  return static_cast<float>(lines.size()) * static_cast<float>(text::LineHeight(style, fontSize)) * lineSpacing;
}

void Text::EmitGraphic(DrawList& list, const UIDrawContext& ctx) const {
  if (text.empty()) return;
  const Color c = color * ctx.tint;
  if (c.a <= 0.0f) return;
  const RectF r = rect();
  const float k = ctx.scale;  // target px per virtual px
  // Rendered at the target's pixel size so that glyphs are not stretched: size 32 at scale 1.5 is
  // rendered at 48. The results are divided by k again for layout.
  const int px = std::max(4, static_cast<int>(std::lround(static_cast<float>(fontSize) * k)));
  const int outlinePx = outline > 0.0f ? std::max(1, static_cast<int>(std::lround(outline * k))) : 0;
  const auto lines = Lines(*this, wrap ? r.w : 0.0f);
  const float lineH = static_cast<float>(text::LineHeight(style, px)) * lineSpacing / k;
  const float total = lineH * static_cast<float>(lines.size());
  float top;  // virtual y of the first line's top
  switch (valign) {
    case VAlign::Top: top = r.y + r.h; break;
    case VAlign::Bottom: top = r.y + total; break;
    // In a box 100 high, 60 of text starts at 80, leaving 20 above and below; taller text
    // overhangs both ends equally.
    default: top = r.y + r.h * 0.5f + total * 0.5f; break;
  }
  for (const auto& line : lines) {
    if (!line.empty()) {
      auto img = text::Render(line, {style, px, outlinePx});
      if (img) {
        const float w = static_cast<float>(img->width()) / k, h = static_cast<float>(img->height()) / k;
        const float pad = static_cast<float>(outlinePx) / k;
        float x;
        switch (align) {
          // Moves the picture out by the outline, so that the letters rather than their outline
          // line up with the edge.
          case Align::Left: x = r.x - pad; break;
          case Align::Right: x = r.x + r.w - w + pad; break;
          default: x = r.x + (r.w - w) * 0.5f; break;
        }
        const float y1 = top + pad;  // image top in virtual y
        const float ly = y1 - h - (lineH - (h - 2 * pad)) * 0.5f + (lineH - (h - 2 * pad)) * 0.5f;
        if (shadow.a > 0.0f) {
          // At least 1.5 virtual pixels: size 20 would give only 1.2, while size 50 gives 3.
          const float d = std::max(1.5f, static_cast<float>(fontSize) * 0.06f);
          // Drawn before the text so that it lies beneath, and faded along with the text's own
          // alpha and the tint.
          EmitPart(list, ctx, img.get(), x + d, ly - d, x + w + d, ly + h - d, 0, 0, 1, 1,
                   shadow.WithAlpha(shadow.a * ctx.tint.a * color.a) * Color{0, 0, 0, 1});
        }
        // Outlined pictures carry black outlines: tinting must keep them dark, so only the fill
        // takes the colour (the outline is black either way).
        EmitPart(list, ctx, img.get(), x, ly, x + w, ly + h, 0, 0, 1, 1, c);
      }
    }
    // Blank lines draw nothing but still move down by one line.
    top -= lineH;
  }
}

}  // namespace cp::ui
