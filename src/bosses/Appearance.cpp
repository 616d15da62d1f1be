/*
 * Timers set once in Start switch a hidden boss on and, for one kind, remove it later.
 */
#include "bosses/Appearance.h"

#include "enemies/RubyIncrease.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "util/Timer.h"

void HienBoss::Start() {
  Timer::Schedule(*this, timeL, [this] {
    if (boss) boss->SetActive(true);
  });
}

void HienBoss2::Start() {
  if (!RubyIncrease::flag) {
    if (boss) boss->SetActive(false);
    return;
  }
  Timer::Schedule(*this, timeL, [this] {
    if (boss) boss->SetActive(true);
  });
  // Both delays count from Start: timeL 5 and timeHide 10 remove the boss at 15 s.
  Timer::Schedule(*this, static_cast<double>(timeL) + timeHide, [this] {
    if (boss) scene().Destroy(*boss);
  });
}
