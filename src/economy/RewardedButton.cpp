/*
 * Connects the video buttons to the shared rewarded video. Start subscribes to its reward event
 * and hooks up the press; OnClick only asks for the video to be shown, and payment comes later
 * when the event calls the subclass's OnRewarded. The level's button chooses there between rubies
 * and continuing the level, by the stored marker.
 */
#include "economy/RewardedButton.h"

#include "chain/GameState.h"
#include "chain/SphereController.h"
#include "economy/AdmobController.h"
#include "economy/ConfigController.h"
#include "economy/CurrencyController.h"
#include "economy/RawPrefs.h"
#include "level/LevelDialogs.h"
#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/ui/Controls.h"
#include "shell/ShellAudio.h"
#include "util/CUtils.h"

int VideoButtonBase::rewardedVideoPeriod = 0;
RewardedButton* RewardedButton::instance = nullptr;
RewardedButtonmap* RewardedButtonmap::instance = nullptr;

void VideoButtonBase::Start() {
  if (auto* button = object().Get<cp::ui::Button>()) button->AddListener([this] { OnClick(); });
  // The SDK's one rewarded-video object, also when this button starts before the controller has
  // taken it.
  if (AdmobController* ads = AdmobController::instance)
    subscription_ = ads->sdk().RewardedVideo().onAdRewarded.Add([this](const cp::ads::Reward&) { OnRewarded(); });
  // The result is not used: the call is made to request a video when none is loaded, and only if
  // the action's waiting period allows it.
  if (IsActionAvailable()) IsAdAvailable();
}

void VideoButtonBase::Unsubscribe() {
  if (subscription_ && AdmobController::instance)
    AdmobController::instance->sdk().RewardedVideo().onAdRewarded.Remove(subscription_);
  // Both OnDestroy and the destructor come through here; the zero makes the second pass do
  // nothing.
  subscription_ = 0;
}

// The live configuration's period once one is in use; the settings' until then.
bool VideoButtonBase::IsActionAvailable() const {
  return CUtils::IsActionAvailable(ACTION_NAME, ConfigController::RewardedVideoPeriod(rewardedVideoPeriod));
}

bool VideoButtonBase::IsAdAvailable() const {
  AdmobController* ads = AdmobController::instance;
  if (!ads || !ads->rewardBasedVideo) return false;
  if (ads->rewardBasedVideo->IsLoaded()) return true;
  // The request does not make this call succeed; a later call finds the video once it has loaded.
  ads->RequestRewardBasedVideo();
  return false;
}

void VideoButtonBase::OnClick() {
  if (AdmobController::instance) AdmobController::instance->ShowRewardBasedVideo();
  else cp::log::Info("Reward based video ad is not ready yet");
  shell_audio::PlayClick();
}

// ------------------------------------------------------------------ level

RewardedButton::~RewardedButton() {
  // Awake of a newer button may already have taken `instance`, which then has to stay.
  if (instance == this) instance = nullptr;
}

void RewardedButton::OnDestroy() {
  VideoButtonBase::OnDestroy();
  if (instance == this) instance = nullptr;
}

void RewardedButton::OnRewarded() {
  // Any marker other than 3, including the default 0 when nothing is stored, means an ordinary
  // video that pays 6 rubies.
  if (RawPrefs::GetInt(RawPrefs::VIDEO_CLICK) != 3) {
    CurrencyController::CreditBalance(REWARD_RUBIES);
    return;
  }
  if (VideoBack::instance) VideoBack::instance->Close();
  GameState::pauseGame = false;
  SphereController::BackwardAds();
  // Resets the marker so that the next finished video pays rubies instead of rolling the chains
  // back again.
  RawPrefs::SetInt(RawPrefs::VIDEO_CLICK, 0);
}

// ------------------------------------------------------------------ map

RewardedButtonmap::~RewardedButtonmap() {
  if (instance == this) instance = nullptr;
}

void RewardedButtonmap::OnDestroy() {
  VideoButtonBase::OnDestroy();
  if (instance == this) instance = nullptr;
}

void RewardedButtonmap::OnRewarded() { CurrencyController::CreditBalance(REWARD_RUBIES); }
