#pragma once
// The game's analytics events: the select-content event with the level started ("Level:" + n),
// or with a content type, an item id and a value, and the level-up event ("LevelUp:" + n).
#include <string>

#include "platform/scene/Behaviour.h"

class CFirebase {
 public:
  static void LogEvent(int contentType);
  static void LogEvent(const std::string& contentType, const std::string& itemID);
  static void LogEvent(const std::string& contentType, const std::string& itemID, const std::string& value);
  static void LogLevelUp(int Levelup);
};

// Sends the queued events on their way once a frame (on the persistent object).
class AnalyticsPump : public cp::Behaviour {
 public:
  void Awake() override;
  void Update() override;
};
