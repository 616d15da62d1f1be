// CUtils's service helpers: the device's clock and action timers, store and web links, persistent
// counters and texts, banner switches.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ads/Advertising.h"
#include "platform/core/Log.h"
#include "platform/os/LocalClock.h"
#include "platform/os/OpenUrl.h"
#include "progress/CPlayerPrefs.h"
#include "util/CUtils.h"
#include "util/GameSettings.h"
#include "util/JobWorker.h"

namespace {

// The pages of the settings the game started with.
LinkSettings& Links() {
  static LinkSettings links;
  return links;
}

std::string ActionKey(const std::string& action) { return action + "_time"; }

// Opens one of the settings' pages; `what` names it in the log when the settings gave none.
void OpenPage(const std::string& url, const char* what) {
  if (url.empty()) {
    cp::log::Warn("links: no address for {} (the settings' links were not given to the game)", what);
    return;
  }
  cp::os::OpenUrl(url);
}

// A store package id: letters, digits, '.', '_' and '-', so that it cannot change the address it
// is appended to.
bool IsPackageId(const std::string& id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

constexpr const char* RATE_GAME = "rate_game";
constexpr const char* ENTER_SCENE = "numof_enter_scene_";
constexpr const char* ANDROID_VERSION = "android_version";
constexpr const char* IOS_VERSION = "ios_version";
constexpr const char* WP_VERSION = "wp_version";
constexpr const char* VERSION_CODE = "game_version_code";
constexpr const char* LEADERBOARD_SCORE = "leaderboard_score";
constexpr const char* DEFAULT_VERSION = "1.0";

}  // namespace

// --- the device's clock and action timers ---

double CUtils::GetCurrentTime() { return cp::os::LocalTimeSeconds(); }

void CUtils::SetActionTime(const std::string& action) { CPlayerPrefs::SetDouble(ActionKey(action), GetCurrentTime()); }

double CUtils::GetActionTime(const std::string& action) { return CPlayerPrefs::GetDouble(ActionKey(action), 0.0); }

double CUtils::GetActionDeltaTime(const std::string& action) {
  const double stored = GetActionTime(action);
  return stored == 0.0 ? 0.0 : GetCurrentTime() - stored;
}

bool CUtils::IsActionAvailable(const std::string& action, int time, bool availableFirstTime) {
  const PrefsRead<double> stored = CPlayerPrefs::TryGetDouble(ActionKey(action));
  if (stored.found() && std::isfinite(stored.value)) {
    // Whole seconds, compared as doubles: a stored time far off (a clock set years back or ahead)
    // must not overflow an int.
    return std::trunc(GetCurrentTime() - stored.value) >= static_cast<double>(time);
  }
  if (stored.status != PrefsReadStatus::Absent) {
    cp::log::Warn("{}; the action counts as never done", stored.found() ? ActionKey(action) + ": not a finite time"
                                                                           : stored.problem);
  }
  if (availableFirstTime) return true;
  SetActionTime(action);
  return false;
}

// --- store, rating and web pages ---

void CUtils::UseLinks(const LinkSettings& links) { Links() = links; }

void CUtils::OpenStore() { OpenPage(Links().store, "the game's store page"); }

void CUtils::OpenStore(const std::string& id) {
  if (!IsPackageId(id)) {
    cp::log::Warn("links: refused the store page of '{}': a package id has only letters, digits, '.', '_' and '-'",
                  id);
    return;
  }
  if (Links().storePagePrefix.empty()) {
    OpenPage({}, "a package's store page");
    return;
  }
  cp::os::OpenUrl(Links().storePagePrefix + id);
}

void CUtils::OpenPrivacyPolicy() { OpenPage(Links().privacyPolicy, "the privacy policy"); }

void CUtils::OpenOtherGame() { OpenPage(Links().otherGame, "the other game's page"); }

void CUtils::RateGame() {
  if (JobWorker::instance) JobWorker::instance->onLink2Store.Raise();
  OpenStore();
  SetRateGame();
}

void CUtils::SetRateGame() { CPlayerPrefs::SetBool(RATE_GAME, true); }

bool CUtils::IsGameRated() { return CPlayerPrefs::GetBool(RATE_GAME, false); }

bool CUtils::IsAppInstalled(const std::string& /*packageName*/) { return false; }

// --- persistent counters and texts ---

int CUtils::GetNumofEnterScene(const std::string& sceneName) { return CPlayerPrefs::GetInt(ENTER_SCENE + sceneName, 0); }

void CUtils::SetNumofEnterScene(const std::string& sceneName, int value) {
  CPlayerPrefs::SetInt(ENTER_SCENE + sceneName, value);
}

int CUtils::IncreaseNumofEnterScene(const std::string& sceneName) {
  const int count = GetNumofEnterScene(sceneName);
  // Stays at the top rather than wrapping to a negative count.
  const int next = count == std::numeric_limits<int>::max() ? count : count + 1;
  SetNumofEnterScene(sceneName, next);
  return next;
}

void CUtils::SetAndroidVersion(const std::string& version) { CPlayerPrefs::SetString(ANDROID_VERSION, version); }
std::string CUtils::GetAndroidVersion() { return CPlayerPrefs::GetString(ANDROID_VERSION, DEFAULT_VERSION); }
void CUtils::SetIOSVersion(const std::string& version) { CPlayerPrefs::SetString(IOS_VERSION, version); }
std::string CUtils::GetIOSVersion() { return CPlayerPrefs::GetString(IOS_VERSION, DEFAULT_VERSION); }
void CUtils::SetWindowsPhoneVersion(const std::string& version) { CPlayerPrefs::SetString(WP_VERSION, version); }
std::string CUtils::GetWindowsPhoneVersion() { return CPlayerPrefs::GetString(WP_VERSION, DEFAULT_VERSION); }
void CUtils::SetVersionCode(int versionCode) { CPlayerPrefs::SetInt(VERSION_CODE, versionCode); }
int CUtils::GetVersionCode() { return CPlayerPrefs::GetInt(VERSION_CODE, 0); }
void CUtils::SetLeaderboardScore(int score) { CPlayerPrefs::SetInt(LEADERBOARD_SCORE, score); }
int CUtils::GetLeaderboardScore() { return CPlayerPrefs::GetInt(LEADERBOARD_SCORE, 0); }

// --- banners ---

void CUtils::ShowBannerAd() { cp::ads::ShowBanner(); }

void CUtils::CloseBannerAd() { cp::ads::HideBanner(); }

void CUtils::ShowFixedBannerAd() {
  if (JobWorker::instance) JobWorker::instance->onShowFixedBanner.Raise();
}
