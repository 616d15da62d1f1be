#pragma once
// The hub of the app's service events, on the persistent object: scene entries, store links,
// banner and interstitial requests. Other services hear them by subscribing; it also keeps the
// leaderboard score as the sum of all rubies ever credited.
#include <cstdint>
#include <string>

#include "platform/scene/Behaviour.h"
#include "shell/Event.h"

class JobWorker : public cp::Behaviour {
 public:
  static JobWorker* instance;

  Event<const std::string&> onEnterScene;
  Event<> onLink2Store;
  Event<> onDailyGiftReceived;
  Event<> onShowBanner;
  Event<> onCloseBanner;
  Event<> onShowFixedBanner;
  Event<> onShowInterstitial;

  // A scene torn down with the engine runs no OnDestroy: forget the instance here too.
  ~JobWorker() override;
  void Awake() override;
  // Subscribes OnCurrencyIncreased to the rubies balance's increase event.
  void Start() override;
  void OnDestroy() override;

  // Rubies credited: they count towards the leaderboard score.
  void OnCurrencyIncreased(int value);

 private:
  std::uint64_t increased_ = 0;
};
