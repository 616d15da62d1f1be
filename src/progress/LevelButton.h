#pragma once
// One level on the map. Its level number is its place among the level buttons (the first child of
// the map's levelButtons is level 1). Above the frontier it is inactive (its inactive pictures,
// not clickable); below it, it shows the level's stored stars (one when none is stored); the
// frontier level carries a copy of the map's frontier effect. A click plays the level.
#include <string>

#include "platform/render/Image.h"
#include "platform/scene/Behaviour.h"

namespace cp {
class Object;
namespace ui {
class Text;
}
}  // namespace cp

class LevelButton : public cp::Behaviour {
 public:
  // The scene a click loads: the level scene.
  static constexpr int LEVEL_SCENE_INDEX = 2;

  // The holder of the three star pictures, hidden unless the level is below the frontier.
  cp::Object* stars = nullptr;
  cp::Object* star1 = nullptr;
  cp::Object* star2 = nullptr;
  cp::Object* star3 = nullptr;
  // The template copied onto the frontier level's button.
  std::string starEffect;
  int level = 0;
  cp::ui::Text* levelText = nullptr;
  // The face of a level already won (the button's first picture), if set.
  cp::Sprite passedSprite;

  void Start() override;
  void OnClick();

  // The stars switched on (0 when the holder is hidden), and the frontier effect's copy.
  int shownStars() const;
  cp::Object* effect() const { return effect_; }

 private:
  cp::Object* effect_ = nullptr;
};
