#pragma once
// The level's score display: the number in decimal on its text, and the progress bar it feeds.
#include "platform/scene/Behaviour.h"

namespace cp::ui {
class Text;
}
class CProgress;

class ScoreNumber : public cp::Behaviour {
 public:
  static ScoreNumber* instance;

  cp::ui::Text* text = nullptr;
  CProgress* progress = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  int Number() const { return _number; }
  // Setting the score also refreshes what is shown.
  void SetNumber(int value);
  // Adds to the score and to the progress bar.
  void AddScore(int value);

 private:
  int _number = 0;
};
