#pragma once
// The advertising SDK as the game's controllers see it: banners, interstitials, the rewarded
// video and a second video service, each with load, open, close and reward callbacks. The
// callbacks always arrive on the main thread, in a frame after the call that caused them, when
// the SDK is advanced (Advance, once a frame). A real SDK plugs in behind these classes; the
// desktop build uses the simulated one (SimulatedSdk.h).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cp::ads {

// A list of callbacks; Add returns an id that Remove takes back. Raising works on a copy, so a
// callback may add or remove callbacks.
template <typename... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;
  std::uint64_t Add(Fn fn) {
    entries_.push_back({++next_, std::move(fn)});
    return next_;
  }
  void Remove(std::uint64_t id) {
    std::erase_if(entries_, [id](const auto& e) { return e.first == id; });
  }
  std::size_t size() const { return entries_.size(); }
  void Raise(Args... args) const {
    const auto copy = entries_;
    for (const auto& e : copy) e.second(args...);
  }

 private:
  std::vector<std::pair<std::uint64_t, Fn>> entries_;
  std::uint64_t next_ = 0;
};

// What an ad request says about the audience.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  bool tagForChildDirectedTreatment = false;
  std::map<std::string, std::string> extras;
};

enum class AdSize { SmartBanner, Banner320x100 };
enum class AdPosition { Bottom, Center };

class BannerView {
 public:
  virtual ~BannerView() = default;
  Signal<> onAdLoaded;
  Signal<const std::string&> onAdFailedToLoad;
  Signal<> onAdOpening;
  Signal<> onAdClosed;
  Signal<> onAdLeavingApplication;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Shown and filled: on screen.
  virtual bool visible() const = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  Signal<> onAdLoaded;
  Signal<const std::string&> onAdFailedToLoad;
  Signal<> onAdOpening;
  Signal<> onAdClosed;
  Signal<> onAdLeavingApplication;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Takes the screen; does nothing unless loaded.
  virtual void Show() = 0;
};

struct Reward {
  std::string type;
  double amount = 0.0;
};

// The SDK's single rewarded-video object.
class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  Signal<> onAdLoaded;
  Signal<const std::string&> onAdFailedToLoad;
  Signal<> onAdOpening;
  Signal<> onAdStarted;
  Signal<const Reward&> onAdRewarded;
  Signal<> onAdClosed;
  Signal<> onAdLeavingApplication;
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

// The second video service: placements that become ready after initialisation.
class VideoService {
 public:
  enum class ShowResult { Finished, Skipped, Failed };
  virtual ~VideoService() = default;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsReady(const std::string& placementId) const = 0;
  // The result arrives in a later frame (Failed when the placement was not ready).
  virtual void Show(const std::string& placementId, std::function<void(ShowResult)> result) = 0;
};

class Sdk {
 public:
  virtual ~Sdk() = default;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual RewardBasedVideoAd& RewardedVideo() = 0;
  virtual VideoService& Video() = 0;
  // Delivers the callbacks that are due; called once a frame on the main thread.
  virtual void Advance(double seconds) = 0;
  // Whether an ad covers the screen now (the game beneath takes no input and ducks its music).
  virtual bool fullScreen() const = 0;
};

}  // namespace cp::ads
