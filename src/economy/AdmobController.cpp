/*
 * Owns the advertising SDK and ties it to the scene. Awake makes the SDK and registers this
 * controller as the advertising service, Start requests the ads, and Update advances the SDK and
 * reacts when a full-screen ad appears or goes. An interstitial moves from the loading slot to the
 * shown slot, so that the next can load while it is on screen. The rewarded video is one object
 * borrowed from the SDK and loaded again after each close. OnDestroy and the destructor share
 * Teardown, which undoes the registrations.
 */
#include "economy/AdmobController.h"

#include <nlohmann/json.hpp>

#include "level/LevelDialogs.h"
#include "platform/ads/SimulatedSdk.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shell/Dialog.h"
#include "shell/Music.h"

AdmobController* AdmobController::instance = nullptr;

namespace {

// Name of the full-screen ad for the debug dump, null when none is up. An SDK that is not the
// simulated one can only tell that something is showing, hence "unknown".
const char* ScreenName(const cp::ads::Sdk& sdk) {
  const auto* sim = dynamic_cast<const cp::ads::SimulatedSdk*>(&sdk);
  if (!sim) return sdk.fullScreen() ? "unknown" : nullptr;
  switch (sim->screen()) {
    case cp::ads::SimulatedSdk::Screen::Interstitial: return "interstitial";
    case cp::ads::SimulatedSdk::Screen::Rewarded: return "rewarded";
    case cp::ads::SimulatedSdk::Screen::Video2: return "video2";
    case cp::ads::SimulatedSdk::Screen::None: break;
  }
  return nullptr;
}

}  // namespace

AdmobController::~AdmobController() {
  // Must run while sdk_ is alive: rewardBasedVideo is a plain pointer to an object the SDK holds,
  // and its handlers are removed through it.
  Teardown();
  // The ad objects before the SDK that made them.
  bannerView.reset();
  bannerBig.reset();
  interstitial.reset();
  shownInterstitial_.reset();
  rewardBasedVideo = nullptr;
  sdk_.reset();
}

void AdmobController::Awake() {
  instance = this;
  // Start and Update use sdk_ without a null check, so it has to be made here.
  sdk_ = std::make_unique<cp::ads::SimulatedSdk>(cp::ads::simulationSettings());
  cp::ads::SetService(this);
  scene().debug().AddDumpSection("ads", [this](nlohmann::json& dump) {
    const char* showing = ScreenName(*sdk_);
    // The pointer tests let a cleared banner or an ad not yet requested read as false.
    dump["ads"] = {{"bannerVisible", bannerView && bannerView->visible()},
                   {"bigBannerVisible", bannerBig && bannerBig->visible()},
                   {"showing", showing ? nlohmann::json(showing) : nlohmann::json(nullptr)},
                   {"interstitialLoaded", interstitial && interstitial->IsLoaded()},
                   {"rewardedLoaded", rewardBasedVideo && rewardBasedVideo->IsLoaded()},
                   {"interstitialsShown", interstitialsShown},
                   {"videosRewarded", videosRewarded},
                   {"pauseAdsCount", PauseDialog::adscount},
                   {"completeAdsCount", CompleteDialog::adscount}};
  }, &object());
}

// InitRewardedVideo has to come before RequestRewardBasedVideo, which does nothing while the video
// pointer is null.
void AdmobController::Start() {
  RequestBanner();
  RequestBannerBig();
  RequestInterstitial();
  InitRewardedVideo();
  RequestRewardBasedVideo();
}

void AdmobController::Update() {
  sdk_->Advance(scene().deltaTime());
  // Cover runs only on a change. Calling it every frame would save the already ducked volume and
  // duck it again: 1.0, then 0.2, then 0.04.
  if (sdk_->fullScreen() != covered_) Cover(sdk_->fullScreen());
}

void AdmobController::OnDestroy() { Teardown(); }

void AdmobController::Teardown() {
  // Gives back the keys and the music volume if the controller goes away while an ad is up.
  if (covered_) Cover(false);
  if (rewardBasedVideo) {
    // The buttons' own handlers go with them; only this controller's are taken back here.
    rewardBasedVideo->onAdLoaded.Remove(videoHandlers_[0]);
    rewardBasedVideo->onAdFailedToLoad.Remove(videoHandlers_[1]);
    rewardBasedVideo->onAdOpening.Remove(videoHandlers_[2]);
    rewardBasedVideo->onAdStarted.Remove(videoHandlers_[3]);
    rewardBasedVideo->onAdRewarded.Remove(videoHandlers_[4]);
    rewardBasedVideo->onAdClosed.Remove(videoHandlers_[5]);
    rewardBasedVideo->onAdLeavingApplication.Remove(videoHandlers_[6]);
  }
  // Only the current controller unregisters, so one that has taken over since keeps its
  // registration. It also makes a second Teardown skip this part.
  if (instance == this) {
    instance = nullptr;
    cp::ads::SetService(nullptr);
  }
}

// The keys are switched before the music is looked up, so blocking works in a scene without a
// music player.
void AdmobController::Cover(bool covered) {
  covered_ = covered;
  scene().input().SetKeysBlocked(covered);
  cp::AudioSource* music = Music::instance ? Music::instance->audioSource : nullptr;
  if (!music) return;
  if (covered) {
    // Remembered for the uncovering call: a volume of 0.5 plays at 0.1 under the ad and returns to
    // 0.5.
    musicVolume_ = music->volume();
    music->SetVolume(musicVolume_ * DUCKED_VOLUME);
  } else {
    music->SetVolume(musicVolume_);
  }
}

// Banners do not use this; they load with an empty request.
cp::ads::AdRequest AdmobController::CreateAdRequest() {
  cp::ads::AdRequest request;
  request.testDevices = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
  request.keywords = {"game"};
  request.tagForChildDirectedTreatment = false;
  request.extras["color_bg"] = "9B30FF";
  return request;
}

// ------------------------------------------------------------------ banners

void AdmobController::RequestBanner() {
  bannerView = sdk_->CreateBanner(bannerUnitId, cp::ads::AdSize::SmartBanner, cp::ads::AdPosition::Bottom);
  bannerView->LoadAd(cp::ads::AdRequest{});
  // Hidden right after the load is asked for, so the banner stays off the screen until ShowBanner.
  bannerView->Hide();
}

void AdmobController::RequestBannerBig() {
  bannerBig = sdk_->CreateBanner(bannerBigUnitId, cp::ads::AdSize::Banner320x100, cp::ads::AdPosition::Center);
  bannerBig->LoadAd(cp::ads::AdRequest{});
  bannerBig->Hide();
}

void AdmobController::ShowBanner() {
  if (bannerView) bannerView->Show();
}
void AdmobController::HideBanner() {
  if (bannerView) bannerView->Hide();
}
void AdmobController::ShowBannerBig() {
  if (bannerBig) bannerBig->Show();
}
void AdmobController::HideBannerBig() {
  if (bannerBig) bannerBig->Hide();
}
// Drops the banner altogether: isHasBanner turns false and ShowBanner does nothing until
// RequestBanner makes a new one. Harmless when there is no banner, as HideBanner checks for null.
void AdmobController::ClearBannerAdmob() {
  HideBanner();
  bannerView.reset();
}
void AdmobController::ClearBannerAdmobBig() {
  HideBannerBig();
  bannerBig.reset();
}

void AdmobController::HandleAdLoaded() { cp::log::Info("HandleAdLoaded event received."); }
void AdmobController::HandleAdFailedToLoad(const std::string& message) {
  cp::log::Info("HandleFailedToReceiveAd event received with message: {}", message);
}
void AdmobController::HandleAdOpened() { cp::log::Info("HandleAdOpened event received"); }
void AdmobController::HandleAdClosed() { cp::log::Info("HandleAdClosed event received"); }
void AdmobController::HandleAdLeftApplication() { cp::log::Info("HandleAdLeftApplication event received"); }

// ------------------------------------------------------------------ interstitial

void AdmobController::RequestInterstitial() {
  // Replaces, and so destroys, an interstitial still waiting in this slot.
  interstitial = sdk_->CreateInterstitial(interstitialUnitId);
  // Subscribed before loading, so that an event raised during LoadAd is logged too.
  SubscribeInterstitial(*interstitial);
  interstitial->LoadAd(CreateAdRequest());
}

void AdmobController::SubscribeInterstitial(cp::ads::InterstitialAd& ad) {
  ad.onAdLoaded.Add([] { cp::log::Info("HandleInterstitialLoaded event received."); });
  ad.onAdFailedToLoad.Add([](const std::string& message) {
    cp::log::Info("HandleInterstitialFailedToLoad event received with message: {}", message);
  });
  ad.onAdOpening.Add([] { cp::log::Info("HandleInterstitialOpened event received"); });
  ad.onAdClosed.Add([this] {
    cp::log::Info("HandleInterstitialClosed event received");
    // The shown one is done; a fresh one was asked for when it was shown, and is asked for again
    // here as the closed handler does.
    shownInterstitial_.reset();
    RequestInterstitial();
  });
  ad.onAdLeavingApplication.Add([] { cp::log::Info("HandleInterstitialLeftApplication event received"); });
}

void AdmobController::ShowInterstitial() {
  // A failure to show is swallowed: an interstitial is never worth stopping the game for.
  try {
    // Skipped without a message when nothing is loaded or another full-screen ad is up.
    if (!interstitial || !interstitial->IsLoaded() || sdk_->fullScreen()) return;
    interstitial->Show();
    // Reached only if Show did not throw; after a failure the count stays and the ad keeps its
    // slot.
    ++interstitialsShown;
    // The ad on screen must leave the slot before RequestInterstitial assigns a new one there, or
    // it would be destroyed while showing.
    shownInterstitial_ = std::move(interstitial);
    RequestInterstitial();
  } catch (const std::exception& e) {
    cp::log::Warn("ads: the interstitial could not be shown: {}", e.what());
  }
}

// ------------------------------------------------------------------ rewarded video

void AdmobController::InitRewardedVideo() {
  // Call once per controller: a second call would add another set of handlers and overwrite the
  // ids Teardown needs to remove the first set. Each index here must match the event it is removed
  // from there.
  rewardBasedVideo = &sdk_->RewardedVideo();
  cp::ads::RewardBasedVideoAd& v = *rewardBasedVideo;
  videoHandlers_[0] = v.onAdLoaded.Add([] { cp::log::Info("HandleRewardBasedVideoLoaded event received"); });
  videoHandlers_[1] = v.onAdFailedToLoad.Add([](const std::string& message) {
    cp::log::Info("HandleRewardBasedVideoFailedToLoad event received with message: {}", message);
  });
  videoHandlers_[2] = v.onAdOpening.Add([] { cp::log::Info("HandleRewardBasedVideoOpened event received"); });
  videoHandlers_[3] = v.onAdStarted.Add([] { cp::log::Info("HandleRewardBasedVideoStarted event received"); });
  // Only counts and logs; nothing is granted to the player here.
  videoHandlers_[4] = v.onAdRewarded.Add([this](const cp::ads::Reward& reward) {
    ++videosRewarded;
    cp::log::Info("HandleRewardBasedVideoRewarded event received for {} {}", reward.amount, reward.type);
  });
  videoHandlers_[5] = v.onAdClosed.Add([this] {
    // The same video object is loaded again at once, ready for the next request.
    RequestRewardBasedVideo();
    cp::log::Info("HandleRewardBasedVideoClosed event received");
  });
  videoHandlers_[6] =
      v.onAdLeavingApplication.Add([] { cp::log::Info("HandleRewardBasedVideoLeftApplication event received"); });
}

void AdmobController::RequestRewardBasedVideo() {
  if (rewardBasedVideo) rewardBasedVideo->LoadAd(CreateAdRequest(), rewardedUnitId);
}

void AdmobController::ShowRewardBasedVideo() {
  // The message below therefore also appears when a video is loaded but another ad covers the
  // screen.
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded() && !sdk_->fullScreen()) {
    rewardBasedVideo->Show();
    return;
  }
  cp::log::Info("Reward based video ad is not ready yet");
}
