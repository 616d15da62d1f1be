/*
 * Keeps the player's progress as named entries in CPlayerPrefs and reads them anew on each call.
 * The setters for the current level and the frontier write the number as given; the limits are
 * applied on reading, where InRange clamps it. Per-level records carry the level number at the end
 * of their key. Nothing here calls Save: BaseController does that when a scene starts and when the
 * app is paused or resumed.
 */
#include "progress/LevelController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "progress/CPlayerPrefs.h"
#include "util/CUtils.h"
#include "util/CommonConst.h"

namespace {

constexpr const char* CURRENT_LEVEL = "current_level";
constexpr const char* UNLOCKED_LEVEL = "unlocked_level";

std::string StarKey(int level) { return "num_star_level_" + std::to_string(level); }

// The stored value clamped to [lo, hi]; an out-of-range value is logged the first time it is seen
// (the getters run every frame in places, the log must not fill up).
int InRange(const char* key, int stored, int lo, int hi, int& lastReported) {
  const int value = std::clamp(stored, lo, hi);
  // Only the last reported value is remembered, so a different bad value is logged again. A stored
  // 0 with limits 1 to 100 gives 1 and one warning.
  if (value != stored && stored != lastReported) {
    cp::log::Warn("preferences: \"{}\" is {}, expected {} to {}; level {} is used and the stored value is kept", key,
                  stored, lo, hi, value);
    lastReported = stored;
  }
  return value;
}

}  // namespace

int LevelController::GetStoredCurrentLevel() { return CPlayerPrefs::GetInt(CURRENT_LEVEL, 1); }
int LevelController::GetStoredUnlockLevel() { return CPlayerPrefs::GetInt(UNLOCKED_LEVEL, 1); }

int LevelController::GetCurrentLevel() {
  // Starts at 1 because 1 is in range: it can never equal an out-of-range value and so hide the
  // first warning.
  static int reported = 1;
  return InRange(CURRENT_LEVEL, GetStoredCurrentLevel(), 1, CommonConst::TOTAL_LEVELS, reported);
}
void LevelController::SetCurrentLevel(int level) { CPlayerPrefs::SetInt(CURRENT_LEVEL, level); }

int LevelController::GetUnlockLevel() {
  static int reported = 1;
  return InRange(UNLOCKED_LEVEL, GetStoredUnlockLevel(), 1, CommonConst::TOTAL_LEVELS + 1, reported);
}
void LevelController::SetUnlockLevel(int level) { CPlayerPrefs::SetInt(UNLOCKED_LEVEL, level); }

int LevelController::GetNumStar(int level, int defaultStar) {
  if (!CPlayerPrefs::HasKey(StarKey(level))) return defaultStar;
  return CPlayerPrefs::GetInt(StarKey(level), defaultStar);
}

void LevelController::SetNumStar(int level, int value) {
  const int stored = CPlayerPrefs::GetInt(StarKey(level), 0);
  // A missing record counts as 0, so a first result of 2 stores 2, and a later 1 leaves it at 2.
  CPlayerPrefs::SetInt(StarKey(level), std::max(stored, value));
}

namespace Quillon::Utils {

void IncreaseNumAttempts(int level) {
  // A level without a record reads as 0, so its first attempt stores 1.
  CPlayerPrefs::SetInt("num_attempt_level_" + std::to_string(level), GetNumAttempts(level) + 1);
}
int GetNumAttempts(int level) { return CPlayerPrefs::GetInt("num_attempt_level_" + std::to_string(level), 0); }
void ShowTip(int level) { CPlayerPrefs::SetBool("show_tip_level_" + std::to_string(level), true); }
bool IsTipShown(int level) { return CPlayerPrefs::GetBool("show_tip_level_" + std::to_string(level), false); }

double CurrentTime() { return CUtils::GetCurrentTime(); }
void SetAskRateTime() { CPlayerPrefs::SetDouble("ask_rate_time", CurrentTime()); }
double GetAskRateTime() { return CPlayerPrefs::GetDouble("ask_rate_time", 0.0); }

}  // namespace Quillon::Utils
