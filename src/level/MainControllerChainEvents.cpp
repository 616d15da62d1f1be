// The level's side of what the chain reports: each report handed to the system that shows it.
#include "level/MainController.h"

#include "enemies/TimerCountdown.h"
#include "enemies/UltimateIceBoom.h"
#include "level/ScoreNumber.h"
#include "shell/Sound.h"
#include "shooter/BallShooter.h"
#include "util/Timer.h"

// With no ScoreNumber instance the points are dropped; nothing here keeps them for later.
void MainController::OnScore(int points) {
  if (ScoreNumber::instance) ScoreNumber::instance->AddScore(points);
}

// Translates the chain's sound enum into the sound player's case by case. The switch has no
// default, so a ChainSound added without a case here would play as Hit, the starting value of
// effect.
void MainController::OnSound(ChainSound sound) {
  if (!Sound::instance) return;
  Sound::Others effect = Sound::Others::Hit;
  switch (sound) {
    case ChainSound::Hit: effect = Sound::Others::Hit; break;
    case ChainSound::Explosion: effect = Sound::Others::Explosion; break;
    case ChainSound::MoveBack: effect = Sound::Others::MoveBack; break;
    case ChainSound::Pause: effect = Sound::Others::Pause; break;
    case ChainSound::ChangeColor: effect = Sound::Others::ChangeColor; break;
    case ChainSound::Bomtime: effect = Sound::Others::Bomtime; break;
    case ChainSound::banhra: effect = Sound::Others::banhra; break;
  }
  Sound::instance->Play(effect, 0.5f);
}

void MainController::OnTimeAdded(int seconds) {
  if (TimerCountdown::instance) TimerCountdown::instance->timed += seconds;
}

// Each pointer is tested by itself, so an unset plane doesn't keep the explosion object showing,
// nor the other way round.
void MainController::OnFirePutOut() {
  if (UltimateIceBoom* ice = UltimateIceBoom::instance) {
    if (ice->plane) ice->plane->SetActive(false);
    if (ice->explosion) ice->explosion->SetActive(false);
  }
}

void MainController::OnAttacksSet(const Attacks& attacks) {
  if (BallShooter::instance) BallShooter::instance->SetUp(attacks);
}

void MainController::OnColorsChanged() {
  if (BallShooter::instance) BallShooter::instance->UpdateBalls();
}

void MainController::OnThunderItem() {
  if (BallShooter::instance) BallShooter::instance->CreateThunder();
}

cp::Vec3 MainController::AimDirection() const {
  // Without a shooter the aim is straight up the y axis, so the chain gets a unit vector here and
  // not a zero one.
  return BallShooter::instance ? BallShooter::instance->currentDirection : cp::Vec3(0.0f, 1.0f, 0.0f);
}

// The task is moved on because this method owns its copy.
void MainController::Schedule(double delay, std::function<void()> task) { Timer::Schedule(*this, delay, std::move(task)); }
