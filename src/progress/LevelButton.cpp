/*
 * Sets up one level button from its place among its siblings and the unlock frontier, and starts
 * the level on a click. Start works out the level number first, because the look, the stars, the
 * frontier effect and the later click depend on it.
 */
#include "progress/LevelButton.h"

#include <algorithm>

#include "enemies/RubyIncrease.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "progress/LevelController.h"
#include "util/CUtils.h"
#include "util/components/CButton.h"

namespace {

// Counts from 0; an object without a parent gives 0 and so becomes level 1.
int SiblingIndex(const cp::Object& o) {
  const cp::Object* parent = o.parent();
  if (!parent) return 0;
  const auto& kids = parent->children();
  return static_cast<int>(std::find(kids.begin(), kids.end(), &o) - kids.begin());
}

}  // namespace

void LevelButton::Start() {
  level = SiblingIndex(object()) + 1;
  if (levelText) levelText->text = std::to_string(level);
  const int frontier = LevelController::GetUnlockLevel();
  auto* look = object().Get<CButton>();
  if (level > frontier) {
    if (look) look->SetActiveSprite(false);
    else if (auto* button = object().Get<cp::ui::Button>()) button->interactable = false;
  } else if (level < frontier && passedSprite && look && !look->images.empty() && look->images[0]) {
    // Makes room for slot 0 without shortening a longer list.
    look->activeSprites.resize(std::max<std::size_t>(look->activeSprites.size(), 1));
    look->activeSprites[0] = passedSprite;
    look->SetActiveSprite(true);
  }
  if (stars) stars->SetActive(level < frontier);
  if (level < frontier) {
    // 3: all three; 2: the first two; 1: the first; anything else: none.
    const int n = LevelController::GetNumStar(level, 1);
    const int lit = n >= 1 && n <= 3 ? n : 0;
    cp::Object* const row[] = {star1, star2, star3};
    for (int k = 0; k < 3; ++k)
      if (row[k]) row[k]->SetActive(k < lit);
  }
  if (level == frontier) {
    if (!starEffect.empty() && scene().HasTemplate(starEffect)) {
      // In front of the button: its position moved one unit towards the viewer.
      const cp::Vec3 at = object().position() - cp::Vec3(0.0f, 0.0f, 1.0f);
      effect_ = &scene().Instantiate(starEffect, at, &object());
    }
    RubyIncrease::flag = false;
  }
  // The lambda holds this, so the listener must not be called once this component is gone.
  if (auto* button = object().Get<cp::ui::Button>()) button->AddListener([this] { OnClick(); });
}

void LevelButton::OnClick() {
  // Comes before the flag is worked out below, which reads the current level back.
  LevelController::SetCurrentLevel(level);
  CUtils::LoadScene(scene(), LEVEL_SCENE_INDEX, true);
  // Ruby bags pay out only on the frontier level.
  RubyIncrease::flag = LevelController::GetCurrentLevel() >= LevelController::GetUnlockLevel();
}

// Reads the switches of the star objects, not the stored number, so it tells what is set in the
// scene.
int LevelButton::shownStars() const {
  if (!stars || !stars->activeSelf()) return 0;
  int n = 0;
  for (const cp::Object* s : {star1, star2, star3})
    if (s && s->activeSelf()) ++n;
  return n;
}
