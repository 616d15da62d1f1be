/*
 * Shows two kinds of reward. A compliment reuses one object and starts its animation by a trigger,
 * while a bonus text is an object of its own that draws its words, rises and then destroys itself.
 */
#include "level/Compliment.h"

#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Graphic.h"
#include "util/Timer.h"

const char* Compliment::Name(Type type) {
  static const char* const names[] = {"Threehit", "Fourhit", "GoodJob", "Great", "Welldone", "Excellent", "Awesome"};
  const int i = static_cast<int>(type);
  // The names follow the enum's order; a value outside it gives "Unknown" instead of reading past
  // the table.
  return i >= 0 && i < 7 ? names[i] : "Unknown";
}

void Compliment::Awake() {
  if (!anim) anim = object().Get<cp::Animator>();
}

bool Compliment::IsAvailable2Show() const { return anim && anim->IsInState("Idle"); }

void Compliment::DoTask(Type type) {
  // A compliment asked for while the animator is outside "Idle" is dropped, not queued, and
  // neither shownCount nor lastShown changes.
  if (!IsAvailable2Show()) return;
  const auto i = static_cast<std::size_t>(type);
  // A type without a picture leaves the renderer's sprite as it was; the label is set separately.
  if (sRenderer && i < sprites.size() && sprites[i]) sRenderer->sprite = sprites[i];
  if (label && i < words.size()) label->text = words[i];
  anim->SetTrigger("show");
  ++shownCount;
  lastShown = type;
}

// ------------------------------------------------------------------ bonus text

void BonusText::Start() {
  // Renderers given beforehand are kept; otherwise those of the direct children are taken in
  // order.
  if (textMeshs.empty())
    for (cp::Object* child : object().children())
      if (auto* r = child->Get<cp::SpriteRenderer>()) textMeshs.push_back(r);
  if (!text.empty()) {
    // Drawn once at a size that reads well over the play; 128 pixels per world unit.
    auto image = cp::text::Render(text, cp::TextKey{cp::FontStyle::Bold, 44, 3});
    // One rendered image serves the first two renderers; further ones keep their sprites.
    for (std::size_t i = 0; i < textMeshs.size() && i < 2; ++i)
      if (image) textMeshs[i]->sprite = cp::Sprite::Of(image, 128.0f);
  }
  scene().tweens().MoveTo(object(), object().position() + cp::Vec3(0.0f, rise, 0.0f), lifetime);
  // Uses the same lifetime as the move, so the object goes when the rise ends.
  Timer::Schedule(*this, lifetime, [this] { OnAnimationComplete(); });
}

void BonusText::OnUpdate(float value) {
  // Sets the opacity of the same two renderers that carry the text.
  for (std::size_t i = 0; i < textMeshs.size() && i < 2; ++i) textMeshs[i]->color = textMeshs[i]->color.WithAlpha(value);
}

void BonusText::OnAnimationComplete() { scene().Destroy(object()); }
