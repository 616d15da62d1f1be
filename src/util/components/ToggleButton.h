#pragma once
// A switch made of two buttons in one place: `on` is shown while isOn, `off` otherwise.
#include "platform/scene/Behaviour.h"

namespace cp::ui {
class Button;
}

class ToggleButton : public cp::Behaviour {
 public:
  cp::ui::Button* on = nullptr;
  cp::ui::Button* off = nullptr;
  bool isOn = true;

  void Start() override { Show(); }
  void Toggle() { SetOn(!isOn); }
  void SetOn(bool value);

 private:
  void Show();
};
