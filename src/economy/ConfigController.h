#pragma once
// The live configuration: the settings' default, replaced at creation by the cached copy of the
// last download, and by the server's answer once it arrives (which is cached for the next start).
// Lives on the persistent object.
#include <string>

#include "economy/ConnectServer.h"
#include "economy/GameConfig.h"

class ConfigController : public ConnectServer {
 public:
  static ConfigController* instance;

  // Where the live configuration came from.
  enum class Source { Default, Cache, Server };

  GameConfig config;
  Source source = Source::Default;

  // The live configuration (the settings' default when there is no controller).
  static const GameConfig& Config();
  // Seconds between two rewarded videos: the live configuration's, or `fallback` without one.
  static int RewardedVideoPeriod(int fallback);

  std::string KeyPref() const { return "game_config_" + versionAPI; }

  ~ConfigController() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Reads the cached text; a text that parses replaces `config`, one that does not leaves it.
  bool GetConfig();
  // Caches a downloaded text (even one that does not parse: it is refused again next time), then
  // reads it.
  void ApplyConfig(const std::string& data);

  static const char* Name(Source source);
};
