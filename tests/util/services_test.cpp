// CUtils's service helpers: action timers on the device's clock, store and web links, the
// persistent counters, banner switches, and JobWorker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <vector>

#include "platform/ads/Advertising.h"
#include "platform/prefs/TempDir.h"
#include "platform/scene/Engine.h"
#include "util/JobWorker.h"
#include "util/ServicesFixture.h"

namespace {

using servicestest::LogCapture;
using servicestest::Services;

// The fixture's clock lambda returns s.now, so assigning to it moves device time without waiting.
// The steps share one stored mark and must keep their order.
TEST(ActionTimer, APeriodCountsWholeSecondsFromTheMarkOrFromTheFirstAsk) {
  Services s;
  // Never marked and available the first time: yes, and nothing is stored.
  EXPECT_TRUE(CUtils::IsActionAvailable("rewarded_video", 60));
  // The mark is kept under the action's name plus "_time", the key the next test writes to by
  // hand.
  EXPECT_FALSE(CPlayerPrefs::HasKey("rewarded_video_time"));
  EXPECT_EQ(CUtils::GetActionDeltaTime("rewarded_video"), 0.0);

  // Not available the first time: the first ask starts the timer.
  EXPECT_FALSE(CUtils::IsActionAvailable("rewarded_video", 60, false));
  EXPECT_EQ(CUtils::GetActionTime("rewarded_video"), s.now);
  const double start = s.now;
  // Offsets are from the mark, not from the row before. 59.9 s is not rounded up to 60, exactly 60
  // s is enough, and -5 sets the clock back before the mark, which means waiting and not a fresh
  // start.
  const struct {
    double after;
    bool available;
  } timeline[] = {{1.0, false}, {59.9, false}, {60.0, true}, {3600.0, true}, {-5.0, false}};
  for (const auto& t : timeline) {
    s.now = start + t.after;
    EXPECT_EQ(CUtils::IsActionAvailable("rewarded_video", 60, false), t.available) << t.after;
    EXPECT_EQ(CUtils::GetActionTime("rewarded_video"), start) << "asking does not restart a running timer";
  }
  s.now = start + 59.9;
  // A double near 1.8e9 moves in steps of about 2.4e-7, so start + 59.9 cannot be held exactly and
  // the tolerance has to be wider than that.
  EXPECT_NEAR(CUtils::GetActionDeltaTime("rewarded_video"), 59.9, 1e-6);

  // Marking it again starts the period anew.
  CUtils::SetActionTime("rewarded_video");
  EXPECT_FALSE(CUtils::IsActionAvailable("rewarded_video", 60));
}

TEST(ActionTimer, AStoredTimeThatCannotBeUsedCountsAsNeverMarked) {
  Services s;
  LogCapture log;
  // Not a number: the first-time rule applies, and with it the timer starts over.
  s.store->SetString("daily_gift_time", "yesterday");
  // The unreadable value is treated like a missing one, so passing false both answers no and
  // overwrites it with the present time.
  EXPECT_FALSE(CUtils::IsActionAvailable("daily_gift", 60, false));
  EXPECT_EQ(CUtils::GetActionTime("daily_gift"), s.now);
  EXPECT_NE(log.Text().find("daily_gift_time"), std::string::npos) << log.Text();
  // Text such as this can parse as a floating-point number, yet comparisons with NaN are false.
  // Elapsed time worked out from it would never reach 60, so the yes below shows that the value
  // was dropped.
  s.store->SetString("bonus_time", "nan");
  EXPECT_TRUE(CUtils::IsActionAvailable("bonus", 60));
  // Far in the past or the future: plain answers, no overflow.
  s.store->SetString("old_time", "-1e300");
  // The elapsed time is about 1e300 s. Converting that to an integer type is undefined in C++, so
  // the range has to be dealt with before any such conversion.
  EXPECT_TRUE(CUtils::IsActionAvailable("old", 60));
  s.store->SetString("future_time", "1e300");
  EXPECT_FALSE(CUtils::IsActionAvailable("future", 60));
}

TEST(DeviceClock, LocalTimeIsTheWallClockOfTheTimeZoneWithoutCorrection) {
  const char* previous = std::getenv("TZ");
  // Copied because setenv may invalidate the text getenv returned; afterwards the pointer serves
  // just to tell whether the variable was set.
  const std::string saved = previous ? previous : "";
  // POSIX counts the offset westward, so -3 means local time is UTC plus three hours.
  setenv("TZ", "XYZ-3", 1);  // three hours east of UTC, no summer time
  tzset();
  const double utc = static_cast<double>(std::time(nullptr));
  // No Services object lives here, so this reads the platform's own clock and not one set by a
  // test.
  const double local = cp::os::LocalTimeSeconds();
  // The zone belongs to the whole process, so it is put back, or removed if it was absent, and
  // tzset makes the C library read it again.
  if (previous) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  // 3 × 3600 = 10800 s. The 2 s allow for std::time dropping the fraction and for the moment
  // between the two readings.
  EXPECT_NEAR(local - utc, 3 * 3600.0, 2.0);
}

TEST(Links, OnlyWebAddressesAreOpenedAndHeadlessRunsLogThemInstead) {
  Services s;
  LogCapture log;
  const struct {
    const char* url;
    // Decides both expectations: true means Logged, false means Refused. The rows show that the
    // scheme must be lower-case http or https, that a host must follow the slashes, and that a
    // space spoils the address.
    bool web;
  } cases[] = {
      {"https://chainpop.example/privacy", true},
      {"http://chainpop.example", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://chainpop.example/", false},
      {"market://details?id=games.chainpop", false},
      {"https://", false},
      {"https:///path", false},
      {"https://chainpop.example/a b", false},
      {"HTTPS://chainpop.example", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp::os::IsWebAddress(c.url), c.web) << c.url;
    // No window in the tests: a web address is only logged.
    EXPECT_EQ(cp::os::OpenUrl(c.url), c.web ? cp::os::UrlOpening::Logged : cp::os::UrlOpening::Refused) << c.url;
  }
  EXPECT_NE(log.Text().find("https://chainpop.example/privacy (no window: not opened)"), std::string::npos) << log.Text();
  EXPECT_NE(log.Text().find("refused 'javascript:alert(1)'"), std::string::npos) << log.Text();

  // A browser that is there gets web addresses only.
  std::vector<std::string> opened;
  // Returning true is what OpenUrl reports as Opened. The fixture's destructor removes this
  // callback, which refers to a local of this test.
  cp::os::SetBrowser([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_EQ(cp::os::OpenUrl("file:///etc/passwd"), cp::os::UrlOpening::Refused);
  EXPECT_EQ(cp::os::OpenUrl("https://chainpop.example"), cp::os::UrlOpening::Opened);
  EXPECT_EQ(opened, std::vector<std::string>{"https://chainpop.example"});
}

TEST(Links, TheGamesPagesComeFromTheSettingsAndPackageIdsCannotChangeTheAddress) {
  Services s;
  std::vector<std::string> opened;
  cp::os::SetBrowser([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  cp::Engine engine;
  auto& worker = engine.scene().CreateObject("JobWorker").Add<JobWorker>();
  int storeLinks = 0;
  worker.onLink2Store.Add([&] { ++storeLinks; });

  EXPECT_FALSE(CUtils::IsGameRated());
  // One call opens the store page, raises onLink2Store on the worker and stores the rated flag.
  CUtils::RateGame();
  EXPECT_EQ(storeLinks, 1);
  EXPECT_TRUE(CUtils::IsGameRated());
  CUtils::OpenStore("games.other-one_2");
  // The & would begin another query parameter after the prefix. The id is dropped whole, not
  // escaped, so it has no entry in the list below.
  CUtils::OpenStore("x&referrer=evil");
  CUtils::OpenStore("");
  CUtils::OpenPrivacyPolicy();
  CUtils::OpenOtherGame();
  EXPECT_EQ(opened, (std::vector<std::string>{s.links.store, s.links.storePagePrefix + "games.other-one_2",
                                              s.links.privacyPolicy, s.links.otherGame}));
  EXPECT_FALSE(CUtils::IsAppInstalled("games.other-one_2"));

  // Without the settings' links nothing opens.
  CUtils::UseLinks(LinkSettings{});
  CUtils::OpenStore();
  CUtils::OpenStore("games.other");
  EXPECT_EQ(opened.size(), 4u);
}

TEST(GameSettings, TheLinksSectionNamesTheFieldAndWhatWasExpected) {
  TempDir dir;
  const std::string path = dir / "settings.json";
  // A valid prefs section, so that the errors below come from the links.
  const std::string prefs = R"("prefs": {"salt": 1, "derivationSalt": [1,2,3,4,5,6,7,8,9,10,11,12,13]})";
  // Three of the four link fields without braces; otherGame is left out so that each case can omit
  // it or give it a bad value.
  const std::string good = R"("store": "https://a.example/s", "storePagePrefix": "https://a.example/p?id=",
                              "privacyPolicy": "https://a.example/privacy")";
  const struct {
    std::string links;
    const char* expected;
  } cases[] = {
      {"", "links: expected a value"},
      {R"(, "links": [])", "links: expected an object"},
      {R"(, "links": {)" + good + "}", "links.otherGame: expected a value"},
      {R"(, "links": {)" + good + R"(, "otherGame": 5})", "links.otherGame: expected an http:// or https:// address, found 5"},
      {R"(, "links": {)" + good + R"(, "otherGame": "javascript:x"})",
       "links.otherGame: expected an http:// or https:// address, found \"javascript:x\""},
  };
  for (const auto& c : cases) {
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded. Each pass truncates the one before.
    std::ofstream(path) << "{" << prefs << c.links << "}";
    try {
      LoadGameSettings(path);
      ADD_FAILURE() << c.links << ": loaded";
    } catch (const SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(path + ": " + c.expected), std::string::npos) << e.what();
    }
  }
  std::ofstream(path) << "{" << prefs << R"(, "links": {)" << good << R"(, "otherGame": "http://b.example"}})";
  EXPECT_EQ(LoadGameSettings(path).links.otherGame, "http://b.example");
}

TEST(Counters, SceneEntriesVersionsAndTheLeaderboardScore) {
  Services s;
  EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Home"), 1);
  EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Home"), 2);
  EXPECT_EQ(CUtils::GetNumofEnterScene("Map"), 0);
  CUtils::SetNumofEnterScene("Map", 2147483647);
  // Adding one to the largest int would be undefined, so the counter has to test for the top
  // before it adds.
  EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Map"), 2147483647);  // stays at the top

  EXPECT_EQ(CUtils::GetAndroidVersion(), "1.0");
  EXPECT_EQ(CUtils::GetIOSVersion(), "1.0");
  EXPECT_EQ(CUtils::GetWindowsPhoneVersion(), "1.0");
  // Three different values, so a setter writing to another platform's key would show up below.
  CUtils::SetAndroidVersion("1.4");
  CUtils::SetIOSVersion("1.5");
  CUtils::SetWindowsPhoneVersion("1.6");
  CUtils::SetVersionCode(14);
  EXPECT_EQ(CUtils::GetAndroidVersion(), "1.4");
  EXPECT_EQ(CUtils::GetIOSVersion(), "1.5");
  EXPECT_EQ(CUtils::GetWindowsPhoneVersion(), "1.6");
  EXPECT_EQ(CUtils::GetVersionCode(), 14);

  // Every credit of rubies adds to the score, which stops at the top instead of wrapping.
  cp::Engine engine;
  auto& worker = engine.scene().CreateObject("JobWorker").Add<JobWorker>();
  // The worker registers itself as soon as it is added; no frame has run yet.
  EXPECT_EQ(JobWorker::instance, &worker);
  worker.OnCurrencyIncreased(25);
  worker.OnCurrencyIncreased(100);
  EXPECT_EQ(CUtils::GetLeaderboardScore(), 125);
  // 47 below the top, so a credit of 100 would pass it by 53.
  CUtils::SetLeaderboardScore(2147483600);
  worker.OnCurrencyIncreased(100);
  EXPECT_EQ(CUtils::GetLeaderboardScore(), 2147483647);
}

TEST(Banners, TheSwitchesReachTheAdvertisingServiceAndJobWorker) {
  // The counts outlast a single test, so they start from zero here.
  cp::ads::ResetCounts();
  CUtils::ShowBannerAd();
  CUtils::CloseBannerAd();
  CUtils::ShowBannerAd();
  EXPECT_EQ(cp::ads::counts().bottomBannerShows, 2);
  EXPECT_EQ(cp::ads::counts().bottomBannerHides, 1);
  EXPECT_EQ(cp::ads::counts().bannerShows, 0);  // the big banner is another

  CUtils::ShowFixedBannerAd();  // no JobWorker: nothing to tell
  cp::Engine engine;
  auto& worker = engine.scene().CreateObject("JobWorker").Add<JobWorker>();
  int fixed = 0;
  worker.onShowFixedBanner.Add([&] { ++fixed; });
  CUtils::ShowFixedBannerAd();
  // One, not two: the call made before the worker existed was not kept for it.
  EXPECT_EQ(fixed, 1);
  // Destroying the object must clear the static pointer at once, or later calls would reach a dead
  // worker.
  engine.scene().Destroy(worker.object());
  EXPECT_EQ(JobWorker::instance, nullptr);
}

}  // namespace
