/*
 * Runs a level's timed parts, mostly as routines that wait and act in a loop. The level countdown
 * and the bomb end in a report to the MainController, the ice bomb in copies of its plane and
 * explosion. TimerNo polls the ice bomb's time on every Update, so the countdown needs no
 * knowledge of its bar. Classes with a static instance set it in Awake and clear it in OnDestroy,
 * so a reader must test it for null.
 */
#include "enemies/Timers.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "enemies/TimerCountdown.h"
#include "enemies/UltimateIceBoom.h"
#include "level/MainController.h"
#include "level/MonoUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "shell/Sound.h"
#include "shooter/BallShooter.h"
#include "util/Timer.h"

namespace {

void Show(const cp::Ref<cp::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

// --- TimerCountdown ---

void TimerCountdown::Awake() {
  instance = this;
  cp::Scene& s = scene();
  s.debug().AddDumpSection(
      "timer",
      [this](nlohmann::json& dump) {
        dump["timer"] = {{"timed", timed}, {"hurryUp", hurryUpShown()}, {"winOrLose", _winOrLose}};
      },
      &object());
}

void TimerCountdown::OnDestroy() {
  // Another TimerCountdown may have taken the slot in its own Awake; only the current holder
  // clears it.
  if (instance == this) instance = nullptr;
}

void TimerCountdown::Start() {
  if (cp::Object* main = scene().Find("MainController")) _mainController = main->Get<MainController>();
  Show(hurryUp, false);
  StartRoutine(motgiay());
}

void TimerCountdown::ShowText(bool shown, int seconds) {
  if (!timerCountdown) return;
  timerCountdown->SetActive(shown);
  if (auto* text = timerCountdown->Get<cp::ui::Text>()) text->text = "Timer:  " + std::to_string(seconds);
}

cp::Routine TimerCountdown::motgiay() {
  // The wait comes before the decrement, so from 60 the first text is 59. Seconds added to timed
  // during a wait count, because the loop reads the field again. A start at 0 or less skips the
  // loop and reports at once. The text for 0 is hidden below with no wait between, so 1 is the
  // last number that stays up.
  while (timed > 0) {
    co_await cp::WaitSeconds(1.0);
    --timed;
    ShowText(true, timed);
    // The hurry-up lasts for the one tick that reads 10; the tick to 9 hides it again. A countdown
    // that starts at 10 goes straight to 9 and does not show it.
    if (timed == 10) {
      Show(hurryUp, true);
      if (Sound::instance) Sound::instance->Play(Sound::Others::timer, 0.5f);
      if (hurryUp) hurryUp->SetLocalPosition(hurryUp->localPosition() + cp::Vec3(0.0f, scene().deltaTime(), 0.0f));
    } else {
      Show(hurryUp, false);
    }
  }
  // Set before the controller is told, so whatever that call runs already sees ranOut() as true.
  ranOut_ = true;
  // A level that has already ended ignores the report: counting a path after a loss would mark
  // the lost level as won.
  MainController* main = _mainController;
  if (main && main->status != MainController::Status::Completed) {
    if (_winOrLose) main->OnCompletePath(100);
    else main->OnComplete();
  }
  if (timerCountdown) timerCountdown->SetActive(false);
}

// --- BombTime ---

void BombTime::Start() {
  scene().debug().AddDumpSection(
      "bombTime", [this](nlohmann::json& dump) { dump["bombTime"] = {{"digit", digit_}}; }, &object());
  StartRoutine(Count(scene().random().Range(6, 9)));
}

cp::Routine BombTime::Count(int a) {
  for (;;) {
    if (a == 0) {
      if (Sound::instance) Sound::instance->Play(Sound::Others::Explosion, 0.5f);
      if (MainController* main = MainController::instance) main->OnComplete();
      co_return;
    }
    // The decrement comes before the display, so a start of 6 shows 5 first. It then waits 5 + 4 +
    // 3 + 2 + 1 + 0 = 15 seconds in all before the level ends; a start of 8 gives 28.
    --a;
    digit_ = a;
    MonoUtils* utils = MonoUtils::instance;
    if (timer && utils && utils->applyPicture && a < static_cast<int>(so.size()))
      utils->applyPicture(*timer, so[static_cast<std::size_t>(a)]);
    co_await cp::WaitSeconds(a);
  }
}

// --- HienTimerBall ---

void HienTimerBall::Start() { StartRoutine(Spawn()); }

cp::Routine HienTimerBall::Spawn() {
  for (;;) {
    co_await cp::WaitSeconds(time);
    // The check comes before the random pick, which needs at least one point. Skipping a round
    // still passes through the wait above, so the loop does not spin.
    if (point.empty() || !scene().HasTemplate(BallTime)) continue;
    const int i = scene().random().Range(0, static_cast<int>(point.size()));
    scene().Instantiate(BallTime, point[static_cast<std::size_t>(i)], cp::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

// --- UltimateIceBoom and TimerNo ---

void UltimateIceBoom::Awake() {
  instance = this;
  scene().debug().AddDumpSection(
      "iceBomb", [this](nlohmann::json& dump) { dump["iceBomb"] = {{"time", time}, {"flag", flag}}; }, &object());
}

void UltimateIceBoom::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UltimateIceBoom::Start() {
  // Filled before the delay of timeL, so the bar reads full until the countdown begins.
  time = timeH;
  Timer::Schedule(*this, timeL, [this] {
    Show(boss, true);
    Show(plane, true);
    Show(explosion, true);
    StartRoutine(Countdown());
  });
}

cp::Routine UltimateIceBoom::Countdown() {
  // The last step takes time just below zero, which is why TimerNo clamps its fill.
  while (time >= 0.0f) {
    time -= 0.01f;
    co_await cp::WaitSeconds(0.01);
  }
  flag = false;
  Show(boss, false);
  if (Sound::instance) Sound::instance->Play(Sound::Others::Explosion, 0.5f);
  // The boss is only hidden, so its position can still be read; without one the blast happens at
  // this object.
  const cp::Vec3 at = boss ? boss->position() : object().position();
  for (const std::string* copy : {&planeCopy, &explosionCopy})
    if (scene().HasTemplate(*copy)) scene().Destroy(scene().Instantiate(*copy, at), 1.0);
}

void TimerNo::Update() {
  UltimateIceBoom* ice = UltimateIceBoom::instance;
  if (!ice) return;
  hearth = ice->time;
  maxHearth = ice->timeH;
  // With 2 of 5 seconds left the fill is 0.4, and a sprite bar 1.2 wide is drawn 0.48 wide. A
  // length of zero gives an empty bar instead of a division by zero.
  const float fill = maxHearth > 0.0f ? std::clamp(hearth / maxHearth, 0.0f, 1.0f) : 0.0f;
  if (timeBar) {
    if (auto* image = timeBar->Get<cp::ui::Image>()) image->fillAmount = fill;
    // A bar drawn in the world shrinks towards its middle instead.
    else if (auto* sprite = timeBar->Get<cp::SpriteRenderer>()) sprite->size = cp::Vec2(barWidth * fill, barHeight);
  }
  spdlog::debug("lifeee {}", hearth);
}

// --- UltiMate ---

void UltiMate::Awake() { instance = this; }

void UltiMate::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UltiMate::Start() {
  value = 0.0f;
  max = 1000.0f;
}

void UltiMate::Update() {
  if (!ultimate) return;
  if (auto* image = ultimate->Get<cp::ui::Image>()) image->fillAmount = max > 0.0f ? value / max : 0.0f;
  if (value >= max)
    if (auto* anim = ultimate->Get<cp::Animator>()) anim->Play("Glass_animation");
}

void UltiMate::Onclick() {
  // A click below full charge changes nothing; a full one empties the charge, so the next needs
  // all of max again.
  if (value < max) return;
  value = 0.0f;
  if (BallShooter::instance) BallShooter::instance->CreateUltimate();
}
