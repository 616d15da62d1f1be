#pragma once
// Puts the screen fitting on a scene in one call: the world camera and the interface camera fitted
// to the game's virtual screen, and the cover bars over what shows beyond the designed area. Then
// each canvas of the scene follows the interface camera through FitCanvas.
#include "platform/render/Color.h"
#include "platform/render/Image.h"
#include "util/GameSettings.h"

namespace cp {
class Object;
class Scene;
namespace ui {
class Canvas;
}
}  // namespace cp
class CCamera;
class UICamera;
class Cover;
class CanvasRefiner;

// How the cover bars look: a fill, and a strip along the edge that meets the designed area.
struct CoverLook {
  cp::Color fill = cp::Color::Hex(0x0A0F22FF);
  // The strips of the left, right, upper and lower bars, drawn as they stand (the left bar's inner
  // edge is its right side); none: no strips.
  cp::Sprite edges[4];
  float edgeWidth = 0.0f;  // virtual pixels across the strip
  int sortingOrder = 8;    // over the scene's interface, under its dialogs
};

struct ScreenFittingParts {
  CCamera* mainCamera = nullptr;  // on "Main Camera", tagged "MainCamera"
  UICamera* uiCamera = nullptr;   // on "UICamera"
  Cover* cover = nullptr;         // on "Cover", a canvas of the designed area
};

// Creates "Main Camera" (a camera with CCamera), "UICamera" (a camera with UICamera) and the
// "Cover" canvas with its four bars, for the given range of the virtual screen.
ScreenFittingParts AddScreenFitting(cp::Scene& scene, const CameraSettings& range, const CoverLook& look = {});

// Makes the canvas on `canvasObject` follow the interface camera: the designed area, or the whole
// screen (`fullScreen`: dims, fades and dialogs over everything).
CanvasRefiner& FitCanvas(cp::Object& canvasObject, bool fullScreen = false);
