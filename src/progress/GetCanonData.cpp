/*
 * Resets the stored look number to 1 on waking, then raises and stores it one step per update
 * until the threshold below it reaches the level or the table ends.
 */
#include "progress/GetCanonData.h"

#include "platform/core/Log.h"
#include "progress/CPlayerPrefs.h"
#include "progress/LevelController.h"

void GetCanonData::Awake() {
  CPlayerPrefs::SetInt(KEY, 1);
  i = CPlayerPrefs::GetInt(KEY, 1);
  level = LevelController::GetCurrentLevel();
  cp::log::Info("{}", i);
  if (i < 1 || i > static_cast<int>(levelCannon.size())) {
    cp::log::Warn("cannon look: look {} has no level threshold ({} thresholds)", i, levelCannon.size());
    return;
  }
  cp::log::Info("Halo{}", levelCannon[static_cast<std::size_t>(i - 1)]);
}

void GetCanonData::Update() {
  const int count = static_cast<int>(levelCannon.size());
  // A store that reads back something odd never walks the look out of the table.
  if (i < 1 || i >= count || levelCannon[static_cast<std::size_t>(i - 1)] >= level) return;
  // With thresholds {5, 10, 15} and level 12, i goes 1, 2, 3 and stops there at count.
  ++i;
  CPlayerPrefs::SetInt(KEY, i);
  cp::log::Info("Kantarru{}", i);
  cp::log::Info("{}", CPlayerPrefs::GetInt(KEY, 1));
}
