#pragma once
// The player's way through the levels: the level being played, the frontier (the highest level
// that may be played) and the best star count of each won level, all kept in the preference store.
//
// A stored level number out of range (0, negative, beyond the map: a damaged store or a hand edit)
// never reaches the map or the level scene: the getters read it as the nearest level in range and
// log it once, and leave the stored value as it is until the game writes a new one.
#include <string>

class LevelController {
 public:
  // 1 .. CommonConst::TOTAL_LEVELS.
  static int GetCurrentLevel();
  static void SetCurrentLevel(int level);
  // 1 .. CommonConst::TOTAL_LEVELS + 1 (every level won). Winning the frontier moves it one up; it
  // is not capped when stored.
  static int GetUnlockLevel();
  static void SetUnlockLevel(int level);
  // The values as they are stored, out of range or not (dumps and tools).
  static int GetStoredCurrentLevel();
  static int GetStoredUnlockLevel();
  // The stored star count of `level`, or `defaultStar` when none is stored.
  static int GetNumStar(int level, int defaultStar);
  // Keeps the better of the stored count and `value`: a worse result never lowers the record.
  static void SetNumStar(int level, int value);
};

// Per-level records written at each level start, and the rating prompt's memory.
namespace Quillon::Utils {
void IncreaseNumAttempts(int level);
int GetNumAttempts(int level);
void ShowTip(int level);
bool IsTipShown(int level);
// The time of the last refusal to rate, in seconds since 1970.
void SetAskRateTime();
double GetAskRateTime();
// The clock the refusal time is kept in (the device's local time, CUtils::GetCurrentTime), in
// seconds since 1970; the map compares against it.
double CurrentTime();
}  // namespace Quillon::Utils
