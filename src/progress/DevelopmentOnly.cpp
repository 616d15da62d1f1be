#include "progress/DevelopmentOnly.h"

#include "progress/CPlayerPrefs.h"

namespace {

// The keys of the rubies balance and of the level frontier.
constexpr const char* CURRENCY_KEY = "coins";
constexpr const char* UNLOCKED_LEVEL_KEY = "unlocked_level";

}  // namespace

void DevelopmentOnly::Start() {
  if (setRuby) {
    // A balance change is saved at once, as every change of the balance is.
    CPlayerPrefs::SetInt(CURRENCY_KEY, ruby);
    CPlayerPrefs::Save();
  }
  if (setUnlockLevel) CPlayerPrefs::SetInt(UNLOCKED_LEVEL_KEY, unlockLevel);
  if (clearAllPrefs) {
    CPlayerPrefs::DeleteAll();
    CPlayerPrefs::Save();
  }
}
