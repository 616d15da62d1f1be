#pragma once
// Destroys a component's object, if there is one.
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

class CBehaviour {
 public:
  template <typename T>
  static void DestroyIfExist(T* component) {
    if (component && !component->object().destroyed()) component->scene().Destroy(component->object());
  }
};
