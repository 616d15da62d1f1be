#pragma once
// The rewards shown during play: the combo compliment pop-up and the floating "+" bonus text.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Image.h"
#include "platform/scene/Behaviour.h"

namespace cp {
class Animator;
class SpriteRenderer;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace cp

class Compliment : public cp::Behaviour {
 public:
  enum class Type { Threehit = 0, Fourhit = 1, GoodJob = 2, Great = 3, Welldone = 4, Excellent = 5, Awesome = 6 };
  static const char* Name(Type type);

  cp::Animator* anim = nullptr;
  // The picture renderer and the pictures by Type (a picture left empty shows the words instead).
  cp::ui::Image* sRenderer = nullptr;
  std::vector<cp::Sprite> sprites;
  // The words of each compliment, shown on `label` when there is one.
  cp::ui::Text* label = nullptr;
  std::vector<std::string> words = {"Three hit!", "Four hit!", "Good Job!", "Great!", "Well Done!", "Excellent!", "Awesome!"};

  void Awake() override;
  void DoTask(Type type);
  bool IsAvailable2Show() const;

  // Compliments shown and the last one (tests, dump).
  int shownCount = 0;
  Type lastShown = Type::Threehit;
};

// The floating bonus text: "+" and the amount, fading out after its rise.
class BonusText : public cp::Behaviour {
 public:
  std::string text;
  std::vector<cp::SpriteRenderer*> textMeshs;
  // Rise of its own animation, and when it ends (the text removes itself then).
  float rise = 0.8f;
  double lifetime = 1.0;

  void Start() override;
  void OnUpdate(float value);
  void OnAnimationComplete();
};
