/*
 * Adds a debug section that reads the progress from the preference store each time the section's
 * function runs. Current level and frontier are taken unclamped, so a damaged value shows up as it
 * is.
 */
#include "progress/ProgressDump.h"

#include <nlohmann/json.hpp>

#include "platform/debug/DebugHooks.h"
#include "platform/scene/Scene.h"
#include "progress/CPlayerPrefs.h"
#include "progress/LevelController.h"
#include "util/CommonConst.h"

void RegisterLevelProgressDump(cp::Scene& scene, cp::Object* owner) {
  scene.debug().AddDumpSection("levelProgress", [](nlohmann::json& dump) {
    auto stars = nlohmann::json::array();
    for (int level = 1; level <= CommonConst::TOTAL_LEVELS; ++level) {
      // The key must match the one LevelController builds. Checking it first keeps a stored 0
      // apart from no record.
      const bool stored = CPlayerPrefs::HasKey("num_star_level_" + std::to_string(level));
      stars.push_back(stored ? nlohmann::json(LevelController::GetNumStar(level, 0)) : nlohmann::json(nullptr));
    }
    dump["levelProgress"] = {{"current", LevelController::GetStoredCurrentLevel()},
                             {"unlocked", LevelController::GetStoredUnlockLevel()},
                             {"stars", stars}};
  }, owner);
}
