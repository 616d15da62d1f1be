#pragma once
// The second video service: a finished video pays 6 rubies with a toast; a skipped one pays
// nothing; a failed one is logged and, with a network, the service is set up again.
#include <string>

#include "platform/scene/Behaviour.h"

class VideoAdsController : public cp::Behaviour {
 public:
  static VideoAdsController* instance;
  static constexpr const char* PLACEMENT = "rewardedVideo";
  static constexpr int REWARD_RUBIES = 6;

  std::string androidGameId = "3019876";
  std::string iosGameId = "3019877";
  bool enableTestMode = true;
  // The placement shown.
  std::string zoneId = PLACEMENT;
  // The identifier in use.
  std::string gameId;

  ~VideoAdsController() override;
  void Awake() override { instance = this; }
  void Start() override;
  void OnDestroy() override;

  bool IsLoaded() const;
  void ShowAds();

 private:
  void Initialize();
};
