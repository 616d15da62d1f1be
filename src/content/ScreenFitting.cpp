#include "content/ScreenFitting.h"

#include <string>

#include "content/art/Paint.h"
#include "platform/scene/Camera.h"
#include "shell/fitting/CCamera.h"

namespace content {

namespace {

const cp::Color COVER_FILL = cp::Color::Hex(0x0A0F22FF);

constexpr int EDGE_WIDTH = 24;

// The colour across a cover bar's edge strip, t = 0 outwards to 1 at the designed area: the bar's
// colour rising to a lighter bevel and a thin gold line where the bar meets the board.
cp::Color EdgeColour(int i) {
  const cp::Color bevel = cp::Color::Hex(0x27335EFF), gold = cp::Color::Hex(0xC8A352FF);
  if (i >= EDGE_WIDTH - 2) return gold;
  if (i == EDGE_WIDTH - 3) return art::Mix(gold, bevel, 0.6f);
  const float t = static_cast<float>(i) / (EDGE_WIDTH - 1);
  return art::Mix(COVER_FILL, bevel, t * t);
}

// The strip of the bar on one side (0 left, 1 right, 2 above, 3 below), drawn as it stands.
cp::Sprite CoverEdge(int side) {
  const bool sideways = side < 2;
  art::Paint p(sideways ? EDGE_WIDTH : 4, sideways ? 4 : EDGE_WIDTH);
  p.Each([side](int x, int y) {
    // Image rows run downwards: the upper bar's inner edge is its last row.
    switch (side) {
      case 0: return EdgeColour(x);
      case 1: return EdgeColour(EDGE_WIDTH - 1 - x);
      case 2: return EdgeColour(y);
      default: return EdgeColour(EDGE_WIDTH - 1 - y);
    }
  });
  return cp::Sprite::Of(p.ToImage("cover edge " + std::to_string(side)));
}

}  // namespace

ScreenFittingParts AddScreenFitting(cp::Scene& scene, const ContentOptions& options) {
  CoverLook look;
  look.fill = COVER_FILL;
  static const cp::Sprite edges[4] = {CoverEdge(0), CoverEdge(1), CoverEdge(2), CoverEdge(3)};
  for (int i = 0; i < 4; ++i) look.edges[i] = edges[i];
  look.edgeWidth = static_cast<float>(EDGE_WIDTH);
  ScreenFittingParts parts = ::AddScreenFitting(scene, options.camera, look);
  // What shows beyond the board before the bars cover it, in the bars' colour.
  if (cp::Camera* c = parts.mainCamera->cam.get()) c->background = COVER_FILL;
  return parts;
}

}  // namespace content
