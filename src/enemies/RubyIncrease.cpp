/*
 * Pays out a ruby bag on its first contact with a ball: burst_ is set at once, the balance is
 * credited, then animation, effect and sound follow and the object is destroyed after a short
 * delay. The balance label is refreshed last, so that it shows the credited amount.
 */
#include "enemies/RubyIncrease.h"

#include "economy/CurrencyBallance.h"
#include "economy/CurrencyController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shell/Sound.h"

void RubyIncrease::Awake() { instance = this; }

void RubyIncrease::OnDestroy() {
  // Another bag may have taken over instance since; only the current holder clears it.
  if (instance == this) instance = nullptr;
}

void RubyIncrease::Start() {
  if (!skeletoAnimation) skeletoAnimation = object().Get<cp::SkeletonAnimation>();
  if (skeletoAnimation) skeletoAnimation->SetAnimation(0, "idle", true);
}

void RubyIncrease::OnTriggerEnter(cp::Object& other) {
  if (other.CompareTag("Sphere") && !burst_) {
    burst_ = true;
    flag = !flag;
    x = scene().random().RangeInclusive(1, 4);
    CurrencyController::CreditBalance(x);
    if (skeletoAnimation) skeletoAnimation->SetAnimation(0, "bomb" + std::to_string(x), false);
    // The amount picks both visuals: 3 rubies play "bomb3" and use bursts[2]. A shorter list just
    // leaves the effect out.
    const auto i = static_cast<std::size_t>(x - 1);
    if (i < bursts.size() && scene().HasTemplate(bursts[i]))
      scene().Destroy(scene().Instantiate(bursts[i], object().position() - cp::Vec3(0.0f, 0.0f, 1.0f)), 1.5);
    if (Sound::instance) Sound::instance->Play(Sound::Others::booster, 0.5f);
    scene().Destroy(object(), REMOVE_DELAY);
  }
  if (CurrencyBallance* label = CurrencyBallance::instance) {
    label->OnBalanceChanged();
    label->UpdateBalance();
  }
}
