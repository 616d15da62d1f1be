#pragma once
// Sizes interface rectangles to the interface camera: `canvases` to the designed area,
// `screensizeCanvases` to the whole virtual screen; again after every refit.
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "shell/fitting/CCamera.h"

namespace cp::ui {
class RectTransform;
}

class RefineCanvas : public cp::Behaviour {
 public:
  std::vector<cp::Ref<cp::ui::RectTransform>> canvases;
  std::vector<cp::Ref<cp::ui::RectTransform>> screensizeCanvases;

  void Start() override;
  void OnDestroy() override { subscription_.Reset(); }
  void Refine();

 private:
  ScreenSizeSubscription subscription_;
};
