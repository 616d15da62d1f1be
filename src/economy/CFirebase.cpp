/*
 * Formats the game's events and hands them to the analytics layer. The logging calls are static
 * and keep no state; AnalyticsPump drives the layer once a frame.
 */
#include "economy/CFirebase.h"

#include <nlohmann/json.hpp>

#include "platform/analytics/Analytics.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Scene.h"

// Level 12 is sent as "Level:12", a single string instead of the named fields used below.
void CFirebase::LogEvent(int contentType) { cp::analytics::SelectContent("Level:" + std::to_string(contentType)); }

void CFirebase::LogEvent(const std::string& contentType, const std::string& itemID) {
  cp::analytics::SelectContent({{"content_type", contentType}, {"item_id", itemID}});
}

// The value travels as text, so callers convert numbers first.
void CFirebase::LogEvent(const std::string& contentType, const std::string& itemID, const std::string& value) {
  cp::analytics::SelectContent({{"content_type", contentType}, {"item_id", itemID}, {"value", value}});
}

void CFirebase::LogLevelUp(int Levelup) { cp::analytics::LevelUp("LevelUp:" + std::to_string(Levelup)); }

void AnalyticsPump::Awake() {
  scene().debug().AddDumpSection("analyticsEvents", [](nlohmann::json& dump) {
    dump["analyticsEvents"] = cp::analytics::eventCount();
  }, &object());
}

void AnalyticsPump::Update() { cp::analytics::Pump(); }
