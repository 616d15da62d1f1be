/*
 * Drives the two dialogs that can end or prolong a level. The completion dialog is filled in by
 * MainController::OnComplete, then plays its stars and counts up the score in two routines side by
 * side, and leads to a replay, the next level or the map. The continue offer either resumes play,
 * paid for with a video or rubies, or reports the loss back to MainController.
 * GameState::pauseGame is the state they share with play.
 */
#include "level/LevelDialogs.h"

#include <algorithm>
#include <string>

#include "chain/GameState.h"
#include "chain/SphereController.h"
#include "economy/CurrencyController.h"
#include "economy/RawPrefs.h"
#include "economy/RewardedButton.h"
#include "economy/ShopDialog.h"
#include "level/MainController.h"
#include "platform/ads/Advertising.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/LevelController.h"
#include "shell/ShellAudio.h"
#include "shell/Toast.h"
#include "util/CUtils.h"
#include "util/CommonConst.h"

// ------------------------------------------------------------------ completion

int CompleteDialog::adscount = 0;

// Needs numStars, score and isWin to be set before the dialog is shown: they choose the visible
// parts here and feed both routines.
void CompleteDialog::Start() {
  Dialog::Start();
  if (isWin) StartRoutine(StarsAnimation());
  StartRoutine(ScoreAnimation());
  if (complete) complete->SetActive(isWin);
  if (fail) fail->SetActive(!isWin);
  if (continueButton) continueButton->SetActive(isWin);
  if (!isWin && replayButton)
    if (auto* rt = replayButton->Get<cp::ui::RectTransform>()) rt->anchoredPosition.x = 0.0f;
  ++adscount;
  // The count goes 1, 2, then back to 0, so the second, fourth and sixth dialogs bring the
  // advertisement.
  if (adscount >= 2) {
    cp::ads::ShowInterstitial();
    adscount = 0;
  }
}

cp::Routine CompleteDialog::StarsAnimation() {
  co_await cp::WaitSeconds(STARS_DELAY);
  if (!starsAnim) co_return;
  // No stars fires no trigger, and a count above two plays the three-star animation.
  if (numStars == 1) starsAnim->SetTrigger("one");
  else if (numStars == 2) starsAnim->SetTrigger("two");
  else if (numStars != 0) starsAnim->SetTrigger("three");
}

cp::Routine CompleteDialog::ScoreAnimation() {
  co_await cp::WaitSeconds(SCORE_DELAY);
  // About 52 steps whatever the score: 5200 counts up by 100. A score of 30 would give a step of
  // 0, which the lower bound of 1 prevents, or the loop would never end.
  const int step = std::max(1, score / 52);
  shown_ = 0;
  while (true) {
    if (shown_ >= score) {
      if (scoreAnim) scoreAnim->SetTrigger("animate");
      co_return;
    }
    // Capped so that the last step lands on the score: 5230 goes from 5200 to 5230, not to 5300.
    shown_ = std::min(shown_ + step, score);
    if (scoreText) scoreText->text = std::to_string(shown_);
    co_await cp::WaitSeconds(SCORE_STEP_TIME);
  }
}

void CompleteDialog::OnReplayClick() {
  shell_audio::PlayClick();
  ReloadScene(scene());
}

void CompleteDialog::OnContinueClick() {
  shell_audio::PlayClick();
  const int level = MainController::instance ? MainController::instance->level : LevelController::GetCurrentLevel();
  GameState::pauseGame = false;
  // After the last level there is no next one: back to the map.
  if (level >= CommonConst::TOTAL_LEVELS) {
    CUtils::LoadScene(scene(), MAP_SCENE_INDEX, true);
    return;
  }
  // Stored before the scene loads, since MainController::Start reads the current level to know
  // what to play.
  LevelController::SetCurrentLevel(level + 1);
  CUtils::LoadScene(scene(), scene().sceneIndex(), true);
}

// ------------------------------------------------------------------ continue offer

VideoBack* VideoBack::instance = nullptr;

void VideoBack::Awake() {
  YesNoDialog::Awake();
  instance = this;
}

void VideoBack::OnDestroy() {
  YesNoDialog::OnDestroy();
  // Cleared only while it still points here, so a newer offer keeps its registration.
  if (instance == this) instance = nullptr;
}

void VideoBack::WatchVideo() {
  if (RewardedButton::instance) RewardedButton::instance->OnClick();
  else cp::log::Info("Reward based video ad is not ready yet");
  RawPrefs::SetInt(RawPrefs::VIDEO_CLICK, 3);
}

void VideoBack::RubiesClick() {
  if (!isShowing) return;  // a second press while it closes must not pay twice
  // A balance of 6 is enough and is spent whole; 5 leads to the shop.
  if (CurrencyController::GetBalance() > 5) {
    if (!CurrencyController::DebitBalance(6)) return;
    GameState::pauseGame = false;
    Close();
    SphereController::BackwardAds();
    return;
  }
  if (Toast::instance) Toast::instance->ShowMessage("Not enough rubies, please buy more.", 1.5);
  RawPrefs::SetInt(RawPrefs::BUY_RUBI, 3);
  DialogController* dialogs = DialogController::instance;
  if (!dialogs) return;
  if (auto* shop = dynamic_cast<ShopDialog*>(dialogs->GetDialog(DialogType::Shop))) {
    shop->SetTab(ShopDialog::RUBIES_TAB);
    dialogs->ShowDialog(shop, DialogShow::REPLACE_CURRENT);
    // The offer's close let play go; the shop stops it again only half a second after it shows,
    // which is enough for the last balls to fall while the player looks for rubies.
    GameState::pauseGame = true;
  }
}

void VideoBack::DongOver() {
  shell_audio::PlayClick();
  Close();
  // Giving up loses the level, even when the chain has meanwhile run out into the holes.
  if (MainController* level = MainController::instance) {
    // isWin has to be settled before OnComplete, which takes the result from it. A level that has
    // already ended keeps its result.
    if (level->status != MainController::Status::Completed) level->isWin = false;
    level->OnComplete();
  }
}

void VideoBack::ReplayClick() {
  GameState::pauseGame = false;
  ReloadScene(scene());
  shell_audio::PlayClick();
  Close();
}

void VideoBack::CloseDialog() {
  GameState::pauseGame = false;
  Close();
}
