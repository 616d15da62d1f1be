#pragma once
// The player's way through the levels: the level being played, the frontier (the highest level
// that may be played) and the best star count of each won level, all kept in the preference store.
#include <string>

class LevelController {
 public:
  static int GetCurrentLevel();
  static void SetCurrentLevel(int level);
  static int GetUnlockLevel();
  static void SetUnlockLevel(int level);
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
}  // namespace Quillon::Utils
