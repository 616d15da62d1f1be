#pragma once
// Keeps its rectangle within an aspect range on any screen: the same fitting as the cameras', for
// one rectangle (a panel that must keep its proportions on wide and tall screens).
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp::ui {
class RectTransform;
}

class LimitRectSize : public cp::Behaviour {
 public:
  bool landscape = false;
  // 0: the width is matched; otherwise the height.
  int matchWidthHeight = 0;
  float minWidth = 720.0f, minHeight = 1280.0f, maxWidth = 720.0f, maxHeight = 1560.0f;
  float aspect = 0.0f, minAspect = 0.0f, maxAspect = 0.0f;
  bool matchWidth = true;
  // The result, in virtual pixels.
  float width = 0.0f, height = 0.0f;
  cp::Ref<cp::ui::RectTransform> rectTransform;

  void Start() override;
  void Update() override;
  // The size for a screen of w × h pixels (stored in width and height).
  void Limit(int screenW, int screenH);
};
