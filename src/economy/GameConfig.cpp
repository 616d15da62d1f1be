/*
 * Turns a configuration text into a GameConfig, and a GameConfig back into JSON. ParseGameConfig
 * fills a default-constructed config field by field through ReadText and ReadInt, which write
 * their target only when the value is good and otherwise put a message in the shared `error`. The
 * reads are chained with &&, so the first bad field stops the rest and its message is the one the
 * caller gets. The caller receives a complete config or nothing, not a half-filled one.
 */
#include "economy/GameConfig.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "util/JsonInput.h"

namespace {

using nlohmann::json;

// A field of the object, of the kind asked for; absent leaves `out` as it is.
bool ReadText(const json& o, const char* key, std::string& out, const std::string& where, std::string& error) {
  const auto it = o.find(key);
  // An explicit null counts as absent: both succeed and keep the default.
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = where + key + ": expected a text, found " + JsonExcerpt(*it);
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadInt(const json& o, const char* key, int& out, int lo, const std::string& where, std::string& error) {
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return true;
  // Large unsigned values are judged before the signed read, which would wrap them:
  // 18446744073709551615 would come out as -1. A number written as 2.0 is a float to the library
  // and is refused too.
  const bool whole = it->is_number_integer() && !(it->is_number_unsigned() && it->get<std::uint64_t>() > INT32_MAX);
  // `whole` has to be tested first, because get<> on a text or an object throws.
  if (!whole || it->get<std::int64_t>() < lo || it->get<std::int64_t>() > std::numeric_limits<int>::max()) {
    error = where + key + ": expected a whole number from " + std::to_string(lo) + " to " +
            std::to_string(std::numeric_limits<int>::max()) + ", found " + JsonExcerpt(*it);
    return false;
  }
  out = static_cast<int>(it->get<std::int64_t>());
  return true;
}

}  // namespace

std::optional<GameConfig> ParseGameConfig(const std::string& text, const std::string& source, std::string& error) {
  std::string reason;
  const std::optional<json> parsed = ParseJsonInput(text, reason);
  if (!parsed) {
    error = source + ": " + reason;
    return std::nullopt;
  }
  const json& o = *parsed;
  if (!o.is_object()) {
    error = source + ": expected a JSON object of configuration keys, found " + JsonExcerpt(o);
    return std::nullopt;
  }
  GameConfig c;
  const std::string where = source + ": ";
  bool ok = true;
  if (const auto a = o.find("admob"); a != o.end() && !a->is_null()) {
    if (!a->is_object()) {
      error = where + "admob: expected an object, found " + JsonExcerpt(*a);
      return std::nullopt;
    }
    // The prefix puts the nesting into the message, as in "admob.iosBanner: expected a text".
    const std::string in = where + "admob.";
    ok = ReadText(*a, "androidInterstitial", c.admob.androidInterstitial, in, error) &&
         ReadText(*a, "iosInterstitial", c.admob.iosInterstitial, in, error) &&
         ReadText(*a, "androidBanner", c.admob.androidBanner, in, error) &&
         ReadText(*a, "iosBanner", c.admob.iosBanner, in, error) &&
         ReadText(*a, "androidRewarded", c.admob.androidRewarded, in, error) &&
         ReadText(*a, "iosRewarded", c.admob.iosRewarded, in, error);
  }
  // The leading `ok` keeps an admob error from being overwritten, as no further read runs after a
  // failure. The lower bound 0 means that an adPeriod of -1 refuses the whole configuration.
  ok = ok && ReadInt(o, "adPeriod", c.adPeriod, 0, where, error) &&
       ReadInt(o, "rewardedVideoPeriod", c.rewardedVideoPeriod, 0, where, error) &&
       ReadInt(o, "rewardedVideoAmount", c.rewardedVideoAmount, 0, where, error) &&
       ReadText(o, "androidPackageID", c.androidPackageID, where, error) &&
       ReadText(o, "iosAppID", c.iosAppID, where, error) && ReadText(o, "macAppID", c.macAppID, where, error) &&
       ReadText(o, "facebookPageID", c.facebookPageID, where, error);
  if (!ok) return std::nullopt;
  return c;
}

// Uses the same keys and nesting that ParseGameConfig reads, so a new field has to be added in
// both. The library makes an object of a brace list whose elements are all pairs starting with a
// text.
json ToJson(const GameConfig& c) {
  const Admob& a = c.admob;
  return {{"admob",
           {{"androidInterstitial", a.androidInterstitial}, {"iosInterstitial", a.iosInterstitial},
            {"androidBanner", a.androidBanner}, {"iosBanner", a.iosBanner}, {"androidRewarded", a.androidRewarded},
            {"iosRewarded", a.iosRewarded}}},
          {"adPeriod", c.adPeriod},
          {"rewardedVideoPeriod", c.rewardedVideoPeriod},
          {"rewardedVideoAmount", c.rewardedVideoAmount},
          {"androidPackageID", c.androidPackageID},
          {"iosAppID", c.iosAppID},
          {"macAppID", c.macAppID},
          {"facebookPageID", c.facebookPageID}};
}
