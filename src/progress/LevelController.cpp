#include "progress/LevelController.h"

#include <algorithm>
#include <chrono>

#include "progress/CPlayerPrefs.h"

namespace {
std::string StarKey(int level) { return "num_star_level_" + std::to_string(level); }
}  // namespace

int LevelController::GetCurrentLevel() { return CPlayerPrefs::GetInt("current_level", 1); }
void LevelController::SetCurrentLevel(int level) { CPlayerPrefs::SetInt("current_level", level); }
int LevelController::GetUnlockLevel() { return CPlayerPrefs::GetInt("unlocked_level", 1); }
void LevelController::SetUnlockLevel(int level) { CPlayerPrefs::SetInt("unlocked_level", level); }

int LevelController::GetNumStar(int level, int defaultStar) {
  if (!CPlayerPrefs::HasKey(StarKey(level))) return defaultStar;
  return CPlayerPrefs::GetInt(StarKey(level), defaultStar);
}

void LevelController::SetNumStar(int level, int value) {
  const int stored = CPlayerPrefs::GetInt(StarKey(level), 0);
  CPlayerPrefs::SetInt(StarKey(level), std::max(stored, value));
}

namespace Quillon::Utils {

void IncreaseNumAttempts(int level) {
  CPlayerPrefs::SetInt("num_attempt_level_" + std::to_string(level), GetNumAttempts(level) + 1);
}
int GetNumAttempts(int level) { return CPlayerPrefs::GetInt("num_attempt_level_" + std::to_string(level), 0); }
void ShowTip(int level) { CPlayerPrefs::SetBool("show_tip_level_" + std::to_string(level), true); }
bool IsTipShown(int level) { return CPlayerPrefs::GetBool("show_tip_level_" + std::to_string(level), false); }

void SetAskRateTime() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  CPlayerPrefs::SetDouble("ask_rate_time", std::chrono::duration<double>(now).count());
}
double GetAskRateTime() { return CPlayerPrefs::GetDouble("ask_rate_time", 0.0); }

}  // namespace Quillon::Utils
