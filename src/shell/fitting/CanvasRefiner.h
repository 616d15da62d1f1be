#pragma once
// Makes a canvas follow the interface camera: the canvas is drawn through it and takes the size of
// the whole virtual screen (`isFullScreen`, for dims and fades over everything) or of the designed
// area inside it, and follows every refit. A canvas on the persistent object takes up the camera of
// each newly loaded scene.
#include "platform/scene/Behaviour.h"
#include "shell/fitting/CCamera.h"

class CanvasRefiner : public cp::Behaviour {
 public:
  bool isFullScreen = false;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override { subscription_.Reset(); }

  // Sizes the canvas for the interface camera now.
  void Refine();

 private:
  void Attach();

  ScreenSizeSubscription subscription_;
  bool started_ = false;
};
