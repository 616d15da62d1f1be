#pragma once
// Keeps a second camera showing as much as another (a camera for effects over the interface, say).
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp {
class Camera;
}

class CopyCamera : public cp::Behaviour {
 public:
  cp::Ref<cp::Camera> target;
  bool copySize = true;
  cp::Ref<cp::Camera> cam;

  void Awake() override;
  void Update() override;
};
