/*
 * Counts and logs each ad request, then forwards it to the registered service, so the tallies and
 * the log grow even when none is registered.
 */
#include "platform/ads/Advertising.h"

#include "platform/core/Log.h"

namespace cp::ads {

namespace {
Advertising* service = nullptr;
Counts tally;
}  // namespace

// Null unregisters the service. Only the pointer is kept, so it must be unregistered before the
// object behind it is destroyed.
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

void ShowBanner() {
  ++tally.bottomBannerShows;
  log::Info("ads: bottom banner shown");
  if (service) service->ShowBanner();
}

void HideBanner() {
  ++tally.bottomBannerHides;
  log::Info("ads: bottom banner hidden");
  if (service) service->HideBanner();
}

const Counts& counts() { return tally; }
void ResetCounts() { tally = {}; }

}  // namespace cp::ads
