/*
 * Plays the part of an ad SDK without a network: loads succeed by chance after a set latency, and
 * ads take the screen for a simulated time. Ad objects don't call back directly; they Post calls
 * to one queue, which Advance delivers in a later frame. A full-screen ad goes through Open, which
 * stores what to do at its end, and End, reached from Advance when a video runs out or from the
 * close and skip presses. One screen state is shared, so a second ad can't open over the first.
 */
#include "platform/ads/SimulatedSdk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cp::ads {

namespace {

// Built on first use, so it is ready even for code that runs during static initialisation.
SimulationSettings& Current() {
  static SimulationSettings s;
  return s;
}

constexpr const char* NO_FILL = "No fill";
// Half a frame: times summed from frame steps are compared with this slack.
constexpr double SLACK = 1.0 / 120.0;

// A number of the whole text within [lo, hi]; `range` says so in words.
bool ReadNumber(const std::string& name, const std::string& text, double lo, double hi, const char* range,
                double& out, std::string& error) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The end pointer must reach the end of the text, so "0.5s" is refused. The isfinite test is
  // needed for NaN, which would pass both range comparisons.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < lo || v > hi) {
    error = name + ": expected a number " + range + ", found '" + text + "'";
    return false;
  }
  out = v;
  return true;
}

// Calls back only while the ad object that posted lives.
using Alive = std::shared_ptr<bool>;
// The returned call holds just a weak reference, so waiting in the queue doesn't keep the token
// alive. Once the ad object and its token are gone, the call does nothing and the captured this is
// not touched.
std::function<void()> While(const Alive& alive, std::function<void()> fn) {
  return [weak = std::weak_ptr<bool>(alive), fn = std::move(fn)] {
    if (weak.lock()) fn();
  };
}

}  // namespace

// Works on a copy, so a bad item leaves the caller's settings unchanged even after good ones.
// "latency=2,fill=0.5" sets both, empty text changes nothing and succeeds, and a single trailing
// comma is accepted.
bool ParseSimulationSettings(const std::string& text, SimulationSettings& settings, std::string& error) {
  SimulationSettings s = settings;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::size_t eq = item.find('=');
    const std::string name = item.substr(0, eq);
    // A name without "=" gets an empty value, which ReadNumber then refuses.
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    if (name == "latency") {
      if (!ReadNumber("latency", value, 0.0, 60.0, "of seconds from 0 to 60", s.latency, error)) return false;
    } else if (name == "fill") {
      if (!ReadNumber("fill", value, 0.0, 1.0, "from 0 to 1", s.fill, error)) return false;
    } else {
      error = "'" + item + "': expected latency=SECONDS or fill=CHANCE";
      return false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  settings = s;
  return true;
}

void SetSimulationSettings(const SimulationSettings& settings) { Current() = settings; }
const SimulationSettings& simulationSettings() { return Current(); }

// ------------------------------------------------------------------ ad objects

class SimulatedSdk::SimBanner : public BannerView {
 public:
  // The SDK keeps a bare pointer for bannerVisible and the destructor takes it out again, so the
  // SDK must outlive its banners.
  SimBanner(SimulatedSdk& sdk, AdPosition position) : sdk_(sdk), position_(position) { sdk_.banners_.push_back(this); }
  ~SimBanner() override { std::erase(sdk_.banners_, this); }
  void LoadAd(const AdRequest&) override {
    // Drawn when the load is asked for and not when it is delivered, so the random sequence
    // follows the order of the calls.
    const bool filled = sdk_.DrawFill();
    sdk_.Post(sdk_.settings().latency, While(alive_, [this, filled] {
      // A later load that isn't filled takes a showing banner off the screen.
      loaded_ = filled;
      if (filled) onAdLoaded.Raise();
      else onAdFailedToLoad.Raise(NO_FILL);
    }));
  }
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  bool visible() const override { return shown_ && loaded_; }
  AdPosition position() const { return position_; }

 private:
  SimulatedSdk& sdk_;
  AdPosition position_;
  bool shown_ = true;  // a new banner shows itself once loaded, as the real ones do
  bool loaded_ = false;
  Alive alive_ = std::make_shared<bool>(true);
};

class SimulatedSdk::SimInterstitial : public InterstitialAd {
 public:
  explicit SimInterstitial(SimulatedSdk& sdk) : sdk_(sdk) {}
  void LoadAd(const AdRequest&) override {
    const bool filled = sdk_.DrawFill();
    sdk_.Post(sdk_.settings().latency, While(alive_, [this, filled] {
      loaded_ = filled;
      if (filled) onAdLoaded.Raise();
      else onAdFailedToLoad.Raise(NO_FILL);
    }));
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!loaded_ || sdk_.fullScreen()) return;
    // Cleared on showing: one load pays for one show.
    loaded_ = false;
    sdk_.Post(0.0, While(alive_, [this] { onAdOpening.Raise(); }));
    sdk_.Open(Screen::Interstitial, [this, weak = std::weak_ptr<bool>(alive_)](bool) {
      // The SDK holds this callback, which can outlast the interstitial, so the token is tested
      // before any member is used.
      if (weak.lock()) sdk_.Post(0.0, While(alive_, [this] { onAdClosed.Raise(); }));
    });
  }

 private:
  SimulatedSdk& sdk_;
  bool loaded_ = false;
  Alive alive_ = std::make_shared<bool>(true);
};

class SimulatedSdk::SimRewarded : public RewardBasedVideoAd {
 public:
  explicit SimRewarded(SimulatedSdk& sdk) : sdk_(sdk) {}
  void LoadAd(const AdRequest&, const std::string&) override {
    // Also keeps a second call from drawing another fill while the first is on its way.
    if (loaded_ || loading_) return;  // one video at a time, as the real object keeps
    loading_ = true;
    const bool filled = sdk_.DrawFill();
    // Needs no While guard, since the SDK owns this object and drops its queue in its destructor.
    sdk_.Post(sdk_.settings().latency, [this, filled] {
      loading_ = false;
      loaded_ = filled;
      if (filled) onAdLoaded.Raise();
      else onAdFailedToLoad.Raise(NO_FILL);
    });
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!loaded_ || sdk_.fullScreen()) return;
    loaded_ = false;
    sdk_.Post(0.0, [this] {
      onAdOpening.Raise();
      onAdStarted.Raise();
    });
    sdk_.Open(Screen::Rewarded, [this](bool rewarded) {
      sdk_.Post(0.0, [this, rewarded] {
        // The reward is raised before the close, so a listener that acts on closing already knows
        // of it. A skipped video raises the close alone.
        if (rewarded) onAdRewarded.Raise(Reward{REWARD_TYPE, REWARD_AMOUNT});
        onAdClosed.Raise();
      });
    });
  }

 private:
  SimulatedSdk& sdk_;
  bool loaded_ = false, loading_ = false;
};

class SimulatedSdk::SimVideo : public VideoService {
 public:
  explicit SimVideo(SimulatedSdk& sdk) : sdk_(sdk) {}
  void Initialize(const std::string&, bool) override {
    initialized_ = true;
    Load();
  }
  bool IsReady(const std::string&) const override { return ready_; }
  void Show(const std::string&, std::function<void(ShowResult)> result) override {
    if (!ready_ || sdk_.fullScreen()) {
      // The failure is posted too, so the caller never gets its result from inside Show.
      sdk_.Post(0.0, [result] {
        if (result) result(ShowResult::Failed);
      });
      return;
    }
    ready_ = false;
    sdk_.Open(Screen::Video2, [this, result](bool finished) {
      sdk_.Post(0.0, [result, finished] {
        if (result) result(finished ? ShowResult::Finished : ShowResult::Skipped);
      });
      // The flag ready_ is already false here, so Load gets past its guard; the video can be shown
      // again after the latency, if the draw fills it.
      Load();  // the service readies its placements again by itself
    });
  }

 private:
  void Load() {
    // Lets through one load at a time, and none before Initialize.
    if (!initialized_ || ready_ || loading_) return;
    loading_ = true;
    const bool filled = sdk_.DrawFill();
    sdk_.Post(sdk_.settings().latency, [this, filled] {
      loading_ = false;
      ready_ = filled;
    });
  }
  SimulatedSdk& sdk_;
  bool initialized_ = false, ready_ = false, loading_ = false;
};

// ------------------------------------------------------------------ the SDK

SimulatedSdk::SimulatedSdk(const SimulationSettings& settings, std::uint64_t seed)
    : settings_(settings),
      random_(seed),
      rewarded_(std::make_unique<SimRewarded>(*this)),
      video_(std::make_unique<SimVideo>(*this)) {}

SimulatedSdk::~SimulatedSdk() {
  // Drops the waiting calls without running them, while the rewarded and video objects they point
  // to still exist.
  pending_.clear();
  onEnd_ = nullptr;
}

std::unique_ptr<BannerView> SimulatedSdk::CreateBanner(const std::string&, AdSize, AdPosition position) {
  return std::make_unique<SimBanner>(*this, position);
}

std::unique_ptr<InterstitialAd> SimulatedSdk::CreateInterstitial(const std::string&) {
  return std::make_unique<SimInterstitial>(*this);
}

RewardBasedVideoAd& SimulatedSdk::RewardedVideo() { return *rewarded_; }
VideoService& SimulatedSdk::Video() { return *video_; }

void SimulatedSdk::Post(double delay, std::function<void()> fn) {
  // The frame stamp holds the call back until a later Advance, even with no delay, and the
  // sequence number keeps calls due at the same time in posting order. Negative delays count as
  // zero.
  pending_.push_back({time_ + std::max(0.0, delay), frame_, ++seq_, std::move(fn)});
}

// A fill of 1 or more succeeds without using up a random number; a fill of 0 never succeeds.
bool SimulatedSdk::DrawFill() { return settings_.fill >= 1.0 || random_.Value01() < settings_.fill; }

void SimulatedSdk::Advance(double seconds) {
  ++frame_;
  time_ += seconds;
  if (screen_ != Screen::None) {
    shownFor_ += seconds;
    // Ended before the queue is read, but what End posts carries the current frame number and so
    // goes out in the next Advance.
    if ((screen_ == Screen::Rewarded || screen_ == Screen::Video2) && shownFor_ + SLACK >= VIDEO_LENGTH) End(true);
  }
  // Due calls in order of time, then of posting; those posted while delivering wait a frame.
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const Pending& a, const Pending& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); });
  // Due calls are moved out before any runs, because a call may Post and so change pending_ while
  // it is being walked.
  std::vector<std::function<void()>> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The slack lets a call due at 0.5 run when the summed frame steps come to 0.4999, instead of
    // a frame late.
    if (it->frame < frame_ && it->due <= time_ + SLACK) {
      due.push_back(std::move(it->fn));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& fn : due) fn();
}

// Replaces any stored end callback without calling it, which is why the Show methods test
// fullScreen first.
void SimulatedSdk::Open(Screen screen, std::function<void(bool)> onEnd) {
  screen_ = screen;
  shownFor_ = 0.0;
  onEnd_ = std::move(onEnd);
}

void SimulatedSdk::End(bool rewarded) {
  screen_ = Screen::None;
  shownFor_ = 0.0;
  // The screen is freed and the callback taken out before it runs, so it could open another ad
  // without having that one's state wiped. The explicit null matters, as a moved-from
  // std::function has no specified content.
  auto onEnd = std::move(onEnd_);
  onEnd_ = nullptr;
  if (onEnd) onEnd(rewarded);
}

// Interstitials don't run out by themselves in Advance; they stay until closed by a press.
bool SimulatedSdk::closeAvailable() const {
  return screen_ == Screen::Interstitial && shownFor_ + SLACK >= INTERSTITIAL_CLOSE_AFTER;
}

int SimulatedSdk::countdown() const {
  if (screen_ != Screen::Rewarded && screen_ != Screen::Video2) return 0;
  // Rounds up, so 4.2 s left shows 5. The slack keeps 4.001 s, a rounding remainder, at 4.
  return std::max(0, static_cast<int>(std::ceil(VIDEO_LENGTH - shownFor_ - SLACK)));
}

void SimulatedSdk::PressClose() {
  if (closeAvailable()) End(false);
}

void SimulatedSdk::PressSkip() {
  // Allowed at any moment of a video; the false becomes a close without reward, or the Skipped
  // result.
  if (screen_ == Screen::Rewarded || screen_ == Screen::Video2) End(false);
}

bool SimulatedSdk::bannerVisible(AdPosition position) const {
  return std::any_of(banners_.begin(), banners_.end(),
                     [position](const SimBanner* b) { return b->position() == position && b->visible(); });
}

}  // namespace cp::ads
