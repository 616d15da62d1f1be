#pragma once
// The shared behaviour of the game's buttons. The default click itself is played for every
// interface button by Sound (through cp::ui::Button::beforeAnyClick), before any action; a
// MyButton adds its own action in OnButtonClick. TButton is a two-state button that shows an
// "on" or an "off" picture.
#include "platform/render/Image.h"
#include "platform/scene/Behaviour.h"

namespace cp::ui {
class Button;
}

class MyButton : public cp::Behaviour {
 public:
  cp::ui::Button* button = nullptr;

  // Finds the button on the object and listens to it.
  void Start() override;
  virtual void OnButtonClick() {}
};

class TButton : public MyButton {
 public:
  cp::Sprite on, off;

  bool IsOn() const { return isOn_; }
  // Also shows the matching picture on the object's image.
  void SetIsOn(bool value);
  // Flips the state.
  void OnButtonClick() override;

 private:
  bool isOn_ = true;
};
