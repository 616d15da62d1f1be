#pragma once
// A button that is either active (clickable, active pictures, active label colour) or inactive
// (not clickable, inactive pictures and colour): the map's locked level buttons, offers that
// cannot be afforded.
#include <string>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Image.h"
#include "platform/scene/Behaviour.h"

namespace cp::ui {
class Button;
class Image;
class Text;
}  // namespace cp::ui

class CButton : public cp::Behaviour {
 public:
  // Each image takes the sprite at its own index of the active or inactive list; an image without
  // a sprite at its index keeps what it shows.
  std::vector<cp::ui::Image*> images;
  std::vector<cp::Sprite> activeSprites;
  std::vector<cp::Sprite> inactiveSprites;
  cp::Color activeTextColor = cp::Color::White();
  cp::Color inActiveTextColor = cp::Color::White();
  // The object's own button when not set.
  cp::ui::Button* button = nullptr;
  cp::ui::Text* buttonText = nullptr;

  void Awake() override;

  // Stores the state and shows it: clickable or not, the label's colour, the images' sprites.
  void SetActiveSprite(bool active);
  void SetText(const std::string& text);
  bool IsActive() const { return isActive_; }

 private:
  bool isActive_ = true;
};
