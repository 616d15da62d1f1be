#pragma once
// An advertising SDK that serves made-up ads, for the desktop where no real one runs. A request
// loads after `latency` seconds and fills with probability `fill` (otherwise it fails with "No
// fill"); every callback arrives in a later frame, from Advance. What is on screen is kept here
// and drawn by the game: the banners, a full-screen interstitial whose close button appears after
// INTERSTITIAL_CLOSE_AFTER seconds, and videos (the rewarded one and the second service's) that
// run VIDEO_LENGTH seconds, can be skipped without reward and pay at their end. Time is whatever
// Advance is given: game time, the same in a window and headless.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"
#include "platform/core/Random.h"

namespace cp::ads {

struct SimulationSettings {
  double latency = 1.0;  // seconds from a request to its answer
  double fill = 1.0;     // chance that a request is filled, from 0 to 1
};

// Reads "latency=1.5,fill=0.8" (either part may be left out) over `settings`; false with the
// reason in `error` for an unknown name or a value out of range.
bool ParseSimulationSettings(const std::string& text, SimulationSettings& settings, std::string& error);

// The settings new simulated SDKs start with (the game's settings, then the command line).
void SetSimulationSettings(const SimulationSettings& settings);
const SimulationSettings& simulationSettings();

class SimulatedSdk : public Sdk {
 public:
  enum class Screen { None, Interstitial, Rewarded, Video2 };
  static constexpr double INTERSTITIAL_CLOSE_AFTER = 2.0;
  static constexpr double VIDEO_LENGTH = 5.0;
  // What a finished rewarded video pays, as the ad unit is set up.
  static constexpr double REWARD_AMOUNT = 6.0;
  static constexpr const char* REWARD_TYPE = "rubies";

  explicit SimulatedSdk(const SimulationSettings& settings, std::uint64_t seed = 1);
  ~SimulatedSdk() override;

  std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  RewardBasedVideoAd& RewardedVideo() override;
  VideoService& Video() override;
  void Advance(double seconds) override;
  bool fullScreen() const override { return screen_ != Screen::None; }

  const SimulationSettings& settings() const { return settings_; }

  // --- what is on screen, for drawing and for the ad's buttons ---
  Screen screen() const { return screen_; }
  // Seconds since the full-screen ad opened.
  double shownFor() const { return shownFor_; }
  // The interstitial's close button is there.
  bool closeAvailable() const;
  // A video runs: whole seconds left, counting down from VIDEO_LENGTH.
  int countdown() const;
  // Closes the interstitial (once its button is there).
  void PressClose();
  // Ends a video early, without its reward.
  void PressSkip();
  // Whether a banner of this position is shown and filled.
  bool bannerVisible(AdPosition position) const;

  // Schedules `fn` for a later frame, `delay` seconds from now (used by the ad objects).
  void Post(double delay, std::function<void()> fn);
  // A request's answer: filled or not, drawn from the SDK's own random source.
  bool DrawFill();

  class SimBanner;

 private:
  class SimInterstitial;
  class SimRewarded;
  class SimVideo;
  struct Pending {
    double due;
    std::uint64_t frame;  // posted during this frame: delivered in a later one only
    std::uint64_t seq;
    std::function<void()> fn;
  };
  void Open(Screen screen, std::function<void(bool rewarded)> onEnd);
  void End(bool rewarded);

  SimulationSettings settings_;
  Random random_;
  double time_ = 0.0;
  std::uint64_t frame_ = 0, seq_ = 0;
  std::deque<Pending> pending_;
  std::vector<SimBanner*> banners_;
  std::unique_ptr<SimRewarded> rewarded_;
  std::unique_ptr<SimVideo> video_;
  Screen screen_ = Screen::None;
  double shownFor_ = 0.0;
  std::function<void(bool)> onEnd_;
};

}  // namespace cp::ads
