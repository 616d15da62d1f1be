// The simulated advertising SDK: answers after the latency and only in a later frame, fills with
// the chance asked for, and runs its full-screen ads on the time it is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/SimulatedSdk.h"

namespace {

using cp::ads::SimulatedSdk;
using cp::ads::SimulationSettings;
constexpr double FRAME = 1.0 / 60.0;

// Rounds to whole frames: 1.9 s gives 114.5, cut to 114 steps. The added half keeps a product that
// lands just under a whole number from losing a frame.
void Advance(SimulatedSdk& sdk, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) sdk.Advance(FRAME);
}

TEST(SimulatedSdk, AnswersAfterTheLatencyAndNeverInsideTheCall) {
  // Zero latency is the edge case: the answer must still wait for the next Advance, so the count
  // stays 0 right after LoadAd.
  for (const double latency : {0.0, 1.5}) {
    SimulatedSdk sdk({latency, 1.0});
    auto ad = sdk.CreateInterstitial("unit");
    int loaded = 0;
    ad->onAdLoaded.Add([&] { ++loaded; });
    ad->LoadAd({});
    EXPECT_EQ(loaded, 0) << latency;
    if (latency > 0.0) {
      // 84 frames here and 6 more below make the 90 frames of 1.5 s, so the answer is pinned to
      // the last tenth of a second.
      Advance(sdk, latency - 0.1);
      EXPECT_FALSE(ad->IsLoaded()) << latency;
      Advance(sdk, 0.1);
    } else {
      sdk.Advance(FRAME);
    }
    EXPECT_EQ(loaded, 1) << latency;
    EXPECT_TRUE(ad->IsLoaded()) << latency;
  }
}

TEST(SimulatedSdk, WithoutFillEveryRequestFailsAndNothingShows) {
  SimulatedSdk sdk({0.2, 0.0});
  auto ad = sdk.CreateInterstitial("unit");
  std::vector<std::string> failures;
  ad->onAdFailedToLoad.Add([&](const std::string& m) { failures.push_back(m); });
  cp::ads::RewardBasedVideoAd& video = sdk.RewardedVideo();
  int videoFailures = 0;
  video.onAdFailedToLoad.Add([&](const std::string&) { ++videoFailures; });
  ad->LoadAd({});
  video.LoadAd({}, "unit");
  sdk.Video().Initialize("game", true);
  Advance(sdk, 1.0);
  // Comparing the whole vector checks the message and also that the failure was reported exactly
  // once.
  EXPECT_EQ(failures, std::vector<std::string>{"No fill"});
  EXPECT_EQ(videoFailures, 1);
  ad->Show();
  video.Show();
  EXPECT_EQ(sdk.screen(), SimulatedSdk::Screen::None);
  EXPECT_FALSE(sdk.Video().IsReady("rewardedVideo"));
  // Starts false and turns true only for a Failed result, so the two checks below tell a late
  // answer from one given inside Show.
  bool failed = false;
  sdk.Video().Show("rewardedVideo", [&](cp::ads::VideoService::ShowResult r) {
    failed = r == cp::ads::VideoService::ShowResult::Failed;
  });
  EXPECT_FALSE(failed);  // not inside the call
  sdk.Advance(FRAME);
  EXPECT_TRUE(failed);
}

TEST(SimulatedSdk, TheInterstitialClosesOnlyOnceItsButtonIsThere) {
  SimulatedSdk sdk({0.0, 1.0});
  auto ad = sdk.CreateInterstitial("unit");
  std::string events;
  ad->onAdOpening.Add([&] { events += "o"; });
  ad->onAdClosed.Add([&] { events += "c"; });
  ad->LoadAd({});
  // Even at zero latency the ad needs this frame to load before Show can open it.
  sdk.Advance(FRAME);
  ad->Show();
  EXPECT_TRUE(sdk.fullScreen());
  EXPECT_FALSE(ad->IsLoaded());  // a shown interstitial is used up
  Advance(sdk, 1.9);
  EXPECT_FALSE(sdk.closeAvailable());
  // Pressed after 114 frames, before the button is there, so the ad must stay up; 6 more frames
  // reach 2 s and the same press works.
  sdk.PressClose();
  EXPECT_EQ(sdk.screen(), SimulatedSdk::Screen::Interstitial);
  Advance(sdk, 0.1);
  EXPECT_TRUE(sdk.closeAvailable());
  sdk.PressClose();
  EXPECT_FALSE(sdk.fullScreen());
  // The screen is already gone, but the closed callback arrives only with the next Advance.
  EXPECT_EQ(events, "o");
  sdk.Advance(FRAME);
  EXPECT_EQ(events, "oc");
}

TEST(SimulatedSdk, AVideoPaysAtItsEndAndNotWhenSkipped) {
  for (const bool skip : {false, true}) {
    SimulatedSdk sdk({0.0, 1.0});
    cp::ads::RewardBasedVideoAd& video = sdk.RewardedVideo();
    std::string events;
    video.onAdStarted.Add([&] { events += "s"; });
    video.onAdRewarded.Add([&](const cp::ads::Reward& r) { events += "r" + std::to_string(static_cast<int>(r.amount)); });
    video.onAdClosed.Add([&] { events += "c"; });
    video.LoadAd({}, "unit");
    sdk.Advance(FRAME);
    video.Show();
    Advance(sdk, 1.0);
    EXPECT_EQ(sdk.countdown(), 4) << skip;
    if (skip) sdk.PressSkip();
    else Advance(sdk, 4.0);
    // Gives callbacks still pending after the end or the skip a frame to arrive before the order
    // is compared: the reward, 6, comes before the close, and a skip leaves it out.
    sdk.Advance(FRAME);
    EXPECT_EQ(events, skip ? "sc" : "sr6c");
    EXPECT_FALSE(sdk.fullScreen());
  }
}

TEST(SimulatedSdk, SettingsFromTheCommandLine) {
  const struct {
    const char* text;
    bool ok;
    double latency, fill;
  } cases[] = {
      {"latency=1.5,fill=0.8", true, 1.5, 0.8}, {"fill=0", true, 1.0, 0.0}, {"", true, 1.0, 1.0},
      {"fill=1.5", false, 1.0, 1.0},           {"latency=-1", false, 1.0, 1.0}, {"fill=", false, 1.0, 1.0},
      {"fill=0.5x", false, 1.0, 1.0},          {"speed=2", false, 1.0, 1.0},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a key left out, or a text that is refused, must show the defaults of
    // 1.0: "fill=0" keeps latency 1.0, and "fill=1.5" leaves fill at 1.0.
    SimulationSettings s;
    std::string error;
    EXPECT_EQ(cp::ads::ParseSimulationSettings(c.text, s, error), c.ok) << c.text;
    EXPECT_EQ(s.latency, c.latency) << c.text;
    EXPECT_EQ(s.fill, c.fill) << c.text;
    EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
  }
}

}  // namespace
