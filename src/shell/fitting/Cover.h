#pragma once
// The bars that cover what the screen shows beyond the designed area: `left` and `right` when the
// screen is wider than the designed area, `above` and `below` when it is taller. Each bar stands
// at the designed area's edge and reaches outwards at least as far as the screen does. Refitted
// with the interface camera, and again with the camera of a newly loaded scene.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "shell/fitting/CCamera.h"

namespace cp::ui {
class RectTransform;
}

class Cover : public cp::Behaviour {
 public:
  cp::Ref<cp::ui::RectTransform> left, right, above, below;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override { subscription_.Reset(); }
  // Shows and sizes the bars for the interface camera now.
  void Refine();

 private:
  void Attach();

  ScreenSizeSubscription subscription_;
  bool started_ = false;
};
