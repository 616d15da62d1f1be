/*
 * Routes a button's click to the virtual OnButtonClick, which TButton overrides to flip its state
 * and swap the picture.
 */
#include "shell/MyButton.h"

#include "platform/scene/Object.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"

void MyButton::Start() {
  if (!button) button = object().Get<cp::ui::Button>();
  if (button) button->AddListener([this] { OnButtonClick(); });
}

void TButton::SetIsOn(bool value) {
  isOn_ = value;
  auto* image = object().Get<cp::ui::Image>();
  const cp::Sprite& picture = isOn_ ? on : off;
  // With no picture set, the state still changes and the image stays.
  if (image && picture) image->sprite = picture;
}

void TButton::OnButtonClick() { SetIsOn(!isOn_); }
