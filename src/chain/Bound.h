#pragma once
// The play-area volume: a box a little larger than what the camera shows of the play area (its
// layout area). A fired ball that leaves it has missed everything and ends its flight.
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp {
class Camera;
}

class Bound : public cp::Behaviour {
 public:
  // How far the box reaches beyond the visible area on every side (world units).
  float margin = 0.4f;

  // Adds the box volume, sized from the main camera (or the default view without one).
  void Awake() override;
  // Follows the view: a fitting camera or a resized window changes what is visible.
  void Update() override;
  void OnTriggerExit(cp::Object& other) override;

  // Half extents of the box for the current screen.
  cp::Vec3 HalfExtents();

 private:
  cp::Ref<cp::Camera> camera_;
};
