#pragma once
// Lifts the map's footer on tall screens (height / width, to two decimals, of 2 or more), where
// the bottom of the screen is taken by rounded corners and the system's gesture bar.
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace cp::ui {
class RectTransform;
}

class MapFooter : public cp::Behaviour {
 public:
  cp::ui::RectTransform* rectTransform = nullptr;
  // The footer's position on a tall screen (editor data of the map scene).
  cp::Vec2 tallPosition{-119.0f, 367.0f};

  void Start() override;
  // Height / width rounded to two decimals.
  static float Ratio(int screenWidth, int screenHeight);
};
