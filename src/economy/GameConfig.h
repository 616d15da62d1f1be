#pragma once
// The configuration the content server serves (config.txt): advertising cadence and identifiers.
// Keys are the field names; a key missing from the text reads as 0 or empty.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

struct Admob {
  std::string androidInterstitial, iosInterstitial, androidBanner, iosBanner, androidRewarded, iosRewarded;
};

struct GameConfig {
  Admob admob;
  int adPeriod = 0;
  // Seconds between two uses of the rewarded video.
  int rewardedVideoPeriod = 0;
  int rewardedVideoAmount = 0;
  std::string androidPackageID, iosAppID, macAppID, facebookPageID;
};

// Parses a configuration text. Nothing, with `error` naming `source`, the field and what was
// expected, when the text is not a JSON object of these keys with values of their kinds.
std::optional<GameConfig> ParseGameConfig(const std::string& text, const std::string& source, std::string& error);

// Every key, for the runner's dump.
nlohmann::json ToJson(const GameConfig& config);
