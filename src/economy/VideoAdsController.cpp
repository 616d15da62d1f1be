/*
 * Sets up the platform's rewarded-video service through the AdmobController and turns finished
 * videos into rubies. Start picks the game id and initializes the service, and ShowAds plays a
 * video if the placement is ready. The result arrives in a callback that pays the player and
 * initializes the service again. With no AdmobController there is no service, and each call does
 * nothing or reports "not ready".
 */
#include "economy/VideoAdsController.h"

#include "economy/AdmobController.h"
#include "economy/CurrencyController.h"
#include "platform/core/Log.h"
#include "shell/ShellAudio.h"
#include "shell/Toast.h"

VideoAdsController* VideoAdsController::instance = nullptr;

namespace {

cp::ads::VideoService* Service() {
  return AdmobController::instance ? &AdmobController::instance->sdk().Video() : nullptr;
}

// The device reaches the internet (over a local network or a carrier's): always, on a desktop.
bool Reachable() { return true; }

}  // namespace

VideoAdsController::~VideoAdsController() {
  // A newer controller may have taken over `instance` in its Awake, so only the current holder
  // clears it.
  if (instance == this) instance = nullptr;
}

void VideoAdsController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void VideoAdsController::Start() {
  gameId = androidGameId;
  Initialize();
}

void VideoAdsController::Initialize() {
  if (cp::ads::VideoService* s = Service()) s->Initialize(gameId, enableTestMode);
}

bool VideoAdsController::IsLoaded() const {
  const cp::ads::VideoService* s = Service();
  return s && s->IsReady(PLACEMENT);
}

void VideoAdsController::ShowAds() {
  cp::ads::VideoService* s = Service();
  if (!s || !s->IsReady(zoneId)) {
    cp::log::Info("video: the {} placement is not ready", zoneId);
    return;
  }
  // The callback captures nothing and goes through `instance`, so it does not depend on this
  // controller still existing when the result comes.
  s->Show(zoneId, [](cp::ads::VideoService::ShowResult result) {
    switch (result) {
      case cp::ads::VideoService::ShowResult::Finished:
        CurrencyController::CreditBalance(REWARD_RUBIES);
        // The amount is spelled out in the text, so it has to change together with REWARD_RUBIES.
        if (Toast::instance) Toast::instance->ShowMessage("You got 6 free rubies", 1.5);
        shell_audio::PlayClick();
        if (instance) instance->Initialize();
        break;
      case cp::ads::VideoService::ShowResult::Skipped: cp::log::Warn("Video was skipped."); break;
      case cp::ads::VideoService::ShowResult::Failed:
        cp::log::Error("Video failed to show.");
        if (Reachable()) {
          cp::log::Info("vungle not load");
          if (instance) instance->Initialize();
        }
        break;
    }
  });
}
