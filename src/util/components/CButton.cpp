/*
 * Switches a button between its active and inactive look, keeping the clickable state, label
 * colour and sprites in step.
 */
#include "util/components/CButton.h"

#include "platform/scene/Object.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"

void CButton::Awake() {
  if (!button) button = object().Get<cp::ui::Button>();
}

void CButton::SetActiveSprite(bool active) {
  isActive_ = active;
  // Looked up here as well, so a call that comes before Awake still reaches the button.
  if (!button) button = object().Get<cp::ui::Button>();
  if (button) button->interactable = active;
  if (buttonText) buttonText->color = active ? activeTextColor : inActiveTextColor;
  const std::vector<cp::Sprite>& sprites = active ? activeSprites : inactiveSprites;
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (images[i] && i < sprites.size() && sprites[i]) images[i]->sprite = sprites[i];
  }
}

void CButton::SetText(const std::string& text) {
  if (buttonText) buttonText->text = text;
}
