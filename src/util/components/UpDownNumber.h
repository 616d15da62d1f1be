#pragma once
// A number stepped by buttons (quantities to buy, settings), shown as text: "3", or "3/10" with a
// limit. The up and down buttons call OnNumberChanged(+1) and OnNumberChanged(-1).
#include <string>

#include "platform/scene/Behaviour.h"
#include "shell/Event.h"

namespace cp::ui {
class Text;
}

class UpDownNumber : public cp::Behaviour {
 public:
  bool hasLimit = false;
  int max = 0;
  int min = 0;
  int number = 0;
  // The object's own text when not set.
  cp::ui::Text* text = nullptr;
  // With the new number.
  Event<int> onNumberChanged;

  void Start() override { Show(); }
  // Steps the number by `delta`: kept within [min, max] with a limit, at least min without one.
  // Nothing happens while max is 0 (the stepper is not set up).
  void OnNumberChanged(int delta);
  int Number() const { return number; }
  // Shows the number and raises onNumberChanged.
  void SetNumber(int value);
  std::string NumberText() const;

 private:
  void Show();
};
