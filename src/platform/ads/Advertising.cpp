#include "platform/ads/Advertising.h"

#include "platform/core/Log.h"

namespace cp::ads {

namespace {
Advertising* service = nullptr;
Counts tally;
}  // namespace

void SetService(Advertising* s) { service = s; }

void ShowInterstitial() {
  ++tally.interstitials;
  log::Info("ads: interstitial requested");
  if (service) service->ShowInterstitial();
}

void ShowBigBanner() {
  ++tally.bannerShows;
  log::Info("ads: big banner shown");
  if (service) service->ShowBigBanner();
}

void HideBigBanner() {
  ++tally.bannerHides;
  log::Info("ads: big banner hidden");
  if (service) service->HideBigBanner();
}

const Counts& counts() { return tally; }
void ResetCounts() { tally = {}; }

}  // namespace cp::ads
