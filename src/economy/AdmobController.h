#pragma once
// Drives the advertising SDK for the whole run (it lives on the persistent object): the bottom
// banner, the 320 × 100 centre banner, the interstitial (reloaded after each show) and the shared
// rewarded video. Every SDK callback logs its line here. It answers the game's advertising
// requests (cp::ads::ShowInterstitial and the banner switches) and advances the SDK once a frame.
// While a full-screen ad covers the app, the game beneath gets no keys and its music is ducked.
#include <memory>
#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/ads/Advertising.h"
#include "platform/scene/Behaviour.h"

class AdmobController : public cp::Behaviour, public cp::ads::Advertising {
 public:
  static AdmobController* instance;

  // The unit identifiers of this build.
  std::string bannerUnitId = "chainpop-banner-bottom";
  std::string bannerBigUnitId = "chainpop-banner-centre";
  std::string interstitialUnitId = "chainpop-interstitial";
  std::string rewardedUnitId = "chainpop-rewarded";
  // The music's volume while a full-screen ad plays.
  static constexpr float DUCKED_VOLUME = 0.2f;

  std::unique_ptr<cp::ads::BannerView> bannerView;
  std::unique_ptr<cp::ads::BannerView> bannerBig;
  std::unique_ptr<cp::ads::InterstitialAd> interstitial;
  cp::ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;

  // Interstitials that took the screen and rewarded videos that paid, this run.
  int interstitialsShown = 0;
  int videosRewarded = 0;

  // The run's SDK is made here; a scene torn down with the engine runs no OnDestroy.
  ~AdmobController() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void RequestBanner();
  void RequestBannerBig();
  void ShowBanner() override;
  void HideBanner() override;
  void ShowBannerBig();
  void HideBannerBig();
  void ClearBannerAdmob();
  void ClearBannerAdmobBig();
  bool isHasBanner() const { return bannerView != nullptr; }
  void RequestInterstitial();
  void LoadInterstitial() { RequestInterstitial(); }
  void ShowInterstitial() override;
  void InitRewardedVideo();
  void RequestRewardBasedVideo();
  void ShowRewardBasedVideo();

  // The banners' handlers; no banner is subscribed to them.
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();

  // The game's big-banner switches (dialogs) come here.
  void ShowBigBanner() override { ShowBannerBig(); }
  void HideBigBanner() override { HideBannerBig(); }

  cp::ads::Sdk& sdk() { return *sdk_; }
  // The request for interstitials and rewarded videos.
  static cp::ads::AdRequest CreateAdRequest();

 private:
  void SubscribeInterstitial(cp::ads::InterstitialAd& ad);
  void Cover(bool covered);
  void Teardown();
  std::unique_ptr<cp::ads::Sdk> sdk_;
  // The interstitial on screen, kept until it closes (a new one is loading meanwhile).
  std::unique_ptr<cp::ads::InterstitialAd> shownInterstitial_;
  std::uint64_t videoHandlers_[7] = {};
  bool covered_ = false;
  float musicVolume_ = 1.0f;
};
