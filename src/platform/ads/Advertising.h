#pragma once
// The advertising service the game asks for interstitials and banners. The service that is
// registered answers; without one the requests are only logged. Every request is counted so the
// runner and tests can see the cadence.
#include <string>

namespace cp::ads {

class Advertising {
 public:
  virtual ~Advertising() = default;
  virtual void ShowInterstitial() {}
  virtual void ShowBigBanner() {}
  virtual void HideBigBanner() {}
  // The small banner at the bottom of the screen.
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
};

// The registered service (none by default). The caller keeps it alive.
void SetService(Advertising* service);

void ShowInterstitial();
void ShowBigBanner();
void HideBigBanner();
void ShowBanner();
void HideBanner();

struct Counts {
  int interstitials = 0;
  int bannerShows = 0;
  int bannerHides = 0;
  // The bottom banner (the two above count the big one).
  int bottomBannerShows = 0;
  int bottomBannerHides = 0;
};
const Counts& counts();
void ResetCounts();

}  // namespace cp::ads
