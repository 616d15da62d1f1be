#pragma once
// The score bar: its width shows the score against the level's target, and each threshold it
// passes lights a star. A threshold once reached stays reached; the stars of a level are the
// thresholds reached.
#include <vector>

#include "platform/scene/Behaviour.h"

namespace cp::ui {
class RectTransform;
}

class CProgress : public cp::Behaviour {
 public:
  // Star thresholds as fractions of maxProgress, in bar order.
  std::vector<float> targetsPercent = {0.3f, 0.6f, 1.0f};
  float maxProgress = 1000.0f;
  // The star icon of each threshold (lit when reached).
  std::vector<cp::Object*> stars;
  std::vector<bool> reachTargets;
  cp::ui::RectTransform* rectransform = nullptr;
  float maxWidth = 0.0f;

  void Start() override;

  float Current() const { return current_; }
  void SetCurrent(float value);
  int GetReachedTarget() const;
  void OnReachTarget(int index);
  void UpdateUI();

 private:
  float current_ = 0.0f;
  bool started_ = false;
};
