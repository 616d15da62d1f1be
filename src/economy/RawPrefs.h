#pragma once
// The two markers of the economy that live as plain ints in the engine's store, outside the
// player's encrypted values: "videoclick" (3 while a video watched to continue a level is on its
// way) and "buyrubi" (3 once the player wanted to continue with too few rubies). Each write is
// saved at once.
#include <string>

namespace RawPrefs {

inline constexpr const char* VIDEO_CLICK = "videoclick";
inline constexpr const char* BUY_RUBI = "buyrubi";

int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);

}  // namespace RawPrefs
