/*
 * Builds the two fitted cameras and the cover canvas with its bars, and returns pointers to the
 * main parts. Both cameras receive the same range, so their fits agree. The bars are created
 * hidden and handed to Cover, which decides from the interface camera's fit which of them to show
 * and how far they reach.
 */
#include "shell/fitting/ScreenFitting.h"

#include <string>

#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shell/fitting/CCamera.h"
#include "shell/fitting/CanvasRefiner.h"
#include "shell/fitting/Cover.h"

namespace {

using cp::Vec2;
using cp::ui::RectTransform;

// Longer than any screen: a bar's length along the designed area's edge.
constexpr float BAR_LENGTH = 4000.0f;

void Configure(CCamera& c, const CameraSettings& range) {
  c.landscape = range.landscape;
  c.minWidth = range.minWidth;
  c.maxWidth = range.maxWidth;
  c.minHeight = range.minHeight;
  c.maxHeight = range.maxHeight;
}

// One bar standing at the designed area's edge on `side` (a unit vector out of the area) and
// reaching outwards, with its strip along the inner edge.
RectTransform& Bar(cp::Object& canvas, const std::string& name, Vec2 side, const cp::Sprite& edge, const CoverLook& look) {
  cp::Object& bar = canvas.scene().CreateObject(name, &canvas);
  auto& rt = bar.Add<RectTransform>();
  // The anchor lies on the canvas edge and the pivot on the bar's opposite, inner edge, so growing
  // the bar only extends it outwards. For side (-1, 0) the anchor is (0, 0.5) and the pivot (1,
  // 0.5).
  rt.anchorMin = rt.anchorMax = Vec2(0.5f) + side * 0.5f;
  rt.pivot = Vec2(0.5f) - side * 0.5f;
  const bool sideways = side.x != 0.0f;
  rt.sizeDelta = sideways ? Vec2(800.0f, BAR_LENGTH) : Vec2(BAR_LENGTH, 400.0f);
  bar.Add<cp::ui::Image>(cp::Sprite{}, look.fill).raycastTarget = false;
  if (edge && look.edgeWidth > 0.0f) {
    cp::Object& strip = canvas.scene().CreateObject(name + "Edge", &bar);
    auto& s = strip.Add<RectTransform>();
    // Anchor and pivot share the bar's inner edge, so the strip lies inside the bar and stays at
    // that edge when Cover resizes it.
    s.anchorMin = s.anchorMax = s.pivot = Vec2(0.5f) - side * 0.5f;
    s.sizeDelta = sideways ? Vec2(look.edgeWidth, BAR_LENGTH) : Vec2(BAR_LENGTH, look.edgeWidth);
    strip.Add<cp::ui::Image>(edge).raycastTarget = false;
  }
  // Stays hidden until Cover::Refine finds a gap on this side.
  bar.SetActive(false);
  return rt;
}

}  // namespace

ScreenFittingParts AddScreenFitting(cp::Scene& s, const CameraSettings& range, const CoverLook& look) {
  ScreenFittingParts parts;
  s.Build("Main Camera", [&](cp::Object& o) {
    o.SetTag("MainCamera");
    o.Add<cp::Camera>();
    parts.mainCamera = &o.Add<CCamera>();
    // The range is set inside the build callback because the fit that runs at creation reads it.
    Configure(*parts.mainCamera, range);
  });
  s.Build("UICamera", [&](cp::Object& o) {
    o.Add<cp::Camera>();
    parts.uiCamera = &o.Add<UICamera>();
    Configure(*parts.uiCamera, range);
  });
  cp::Object& canvas = s.CreateObject("Cover");
  canvas.Add<RectTransform>().Stretch();
  canvas.Add<cp::ui::Canvas>().sortingOrder = look.sortingOrder;
  // The canvas must have the designed area's size, not the whole screen's, because the bars are
  // anchored to its edges.
  FitCanvas(canvas);
  auto& cover = canvas.Add<Cover>();
  cover.left = &Bar(canvas, "CoverLeft", {-1.0f, 0.0f}, look.edges[0], look);
  cover.right = &Bar(canvas, "CoverRight", {1.0f, 0.0f}, look.edges[1], look);
  cover.above = &Bar(canvas, "CoverAbove", {0.0f, 1.0f}, look.edges[2], look);
  cover.below = &Bar(canvas, "CoverBelow", {0.0f, -1.0f}, look.edges[3], look);
  parts.cover = &cover;
  return parts;
}

CanvasRefiner& FitCanvas(cp::Object& canvasObject, bool fullScreen) {
  auto& refiner = canvasObject.Add<CanvasRefiner>();
  refiner.isFullScreen = fullScreen;
  return refiner;
}
