#pragma once
// The health bars over the bosses: each copies its boss's lives and full lives every frame and
// fills its bar by their ratio, with the lives left written beside it.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

#include "bosses/BarFill.h"
#include "bosses/BossManager.h"
#include "bosses/CounterBosses.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

// The bar of the boss `Boss`; LOGS: it writes "lifeee " and its lives to the debug log every frame.
template <typename Boss, bool LOGS>
class BossBar : public cp::Behaviour {
 public:
  // The bar's fill, found on its own object (or below it) before the first frame.
  static inline BarFill* HealthBar = nullptr;
  // The lives shown.
  static inline float hearth = 0.0f;
  float maxHearth = 0.0f;
  // Where the lives left are written, if anywhere.
  cp::SpriteRenderer* label = nullptr;

  void Start() override {
    HealthBar = object().template GetInChildren<BarFill>();
    Copy();
    Show();
  }
  void Update() override {
    Copy();
    Show();
    if constexpr (LOGS) spdlog::debug("lifeee {}", hearth);
  }
  // Nothing of the bar is left for the next level.
  void OnDestroy() override {
    if (HealthBar && (&HealthBar->object() == &object() || HealthBar->object().IsDescendantOf(object()))) {
      HealthBar = nullptr;
      hearth = 0.0f;
    }
  }

 private:
  void Copy() {
    // The bar stays as it was while its boss is away.
    if (const Boss* boss = Boss::instance) {
      hearth = static_cast<float>(boss->lives);
      maxHearth = static_cast<float>(boss->maxlife);
    }
  }
  void Show() {
    if (HealthBar) HealthBar->SetFillAmount(maxHearth > 0.0f ? hearth / maxHearth : 0.0f);
    const int shown = std::max(0, static_cast<int>(hearth));
    if (label && shown != labelled_) {
      labelled_ = shown;
      if (auto image = cp::text::Render(std::to_string(shown), cp::TextKey{cp::FontStyle::Bold, 36, 3}))
        label->sprite = cp::Sprite::Of(image, 160.0f);
    }
  }
  int labelled_ = -1;
};

class HealthBoss : public BossBar<BossManager, true> {};
class HealthBoss2 : public BossBar<BossManager2, false> {};
class HearthBoss3 : public BossBar<BossManager3, true> {};
class HearthBoss4 : public BossBar<BossManager4, true> {};
class HearthBossDacBiet : public BossBar<BossManagerDacBiet, true> {};
