#pragma once
// The level's score display. For now it keeps the number and shows it in the dump; the text on
// screen and the progress bar it feeds join it with the level interface.
#include "platform/scene/Behaviour.h"

class ScoreNumber : public cp::Behaviour {
 public:
  static ScoreNumber* instance;

  void Awake() override;
  void OnDestroy() override;

  int Number() const { return _number; }
  // Setting the score also refreshes what is shown.
  void SetNumber(int value);
  void AddScore(int value) { SetNumber(_number + value); }

 private:
  int _number = 0;
};
