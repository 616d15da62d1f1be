/*
 * Keeps the configuration in use and replaces it as better sources turn up. Awake parses the
 * default and then tries the cached text; Start launches the download, whose answer goes through
 * ApplyConfig into the cache and is read back by GetConfig. Since both paths end in GetConfig, a
 * text that does not parse never replaces a working configuration.
 */
#include "economy/ConfigController.h"

#include <nlohmann/json.hpp>

#include "economy/PlainCache.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/net/Http.h"
#include "platform/scene/Scene.h"
#include "progress/CPlayerPrefs.h"

ConfigController* ConfigController::instance = nullptr;

namespace {

// The settings' default configuration (checked when the settings were read).
GameConfig DefaultConfig() {
  std::string error;
  const std::optional<GameConfig> c =
      ParseGameConfig(ConnectServer::Settings().defaultConfig, "settings.json: content.defaultConfig", error);
  if (!c) cp::log::Warn("{}; every key reads as 0 or empty", error);
  // A default that fails to parse still yields a usable, value-initialized configuration.
  return c.value_or(GameConfig{});
}

}  // namespace

const char* ConfigController::Name(Source s) {
  switch (s) {
    case Source::Default: return "default";
    case Source::Cache: return "cache";
    case Source::Server: return "server";
  }
  return "default";
}

const GameConfig& ConfigController::Config() {
  if (instance) return instance->config;
  // Parsed once, on the first call without a controller, and kept: settings changed later do not
  // reach it.
  static const GameConfig fallback = DefaultConfig();
  return fallback;
}

int ConfigController::RewardedVideoPeriod(int fallback) {
  return instance ? instance->config.rewardedVideoPeriod : fallback;
}

ConfigController::~ConfigController() {
  if (instance == this) instance = nullptr;
}

void ConfigController::Awake() {
  instance = this;
  config = DefaultConfig();
  if (GetConfig()) source = Source::Cache;
  scene().debug().AddDumpSection("config", [this](nlohmann::json& dump) {
    nlohmann::json c = ToJson(config);
    c["source"] = Name(source);
    dump["config"] = c;
  }, &object());
  scene().debug().AddDumpSection("net", [](nlohmann::json& dump) {
    const cp::net::NetStats s = cp::net::Stats();
    dump["net"] = {{"inFlight", s.inFlight}, {"done", s.done}, {"failed", s.failed}, {"bytes", s.bytes}};
  }, &object());
  // A headless script's way to let the network catch up: waits (wall clock, at most the value's
  // seconds) until every request started so far has ended.
  scene().debug().AddScriptHandler("waitNet", [](const nlohmann::json& value, std::string& error) {
    if (!value.is_number()) {
      error = "expected seconds";
      return false;
    }
    // Running out of time only warns; the script step still counts as handled.
    if (!cp::net::WaitIdle(value.get<double>())) cp::log::Warn("waitNet: requests still in flight after {} s", value.get<double>());
    return true;
  }, &object());
}

void ConfigController::Start() {
  // A failed or empty download never calls ApplyConfig, so the default or cached configuration
  // stays.
  StartRoutine(GetDataFromServer(rootUrl + versionAPI + "/config.txt", [this](const std::string& data) { ApplyConfig(data); },
                                 cp::net::TEXT_BODY_CAP));
}

void ConfigController::OnDestroy() {
  // The check keeps an old controller from clearing a newer one's pointer.
  if (instance == this) instance = nullptr;
}

bool ConfigController::GetConfig() {
  const std::string key = KeyPref();
  // Nothing cached, as on a first start, is not an error and logs nothing.
  if (!CPlayerPrefs::HasKey(key)) return false;
  const std::string text = PlainCache::Read(key);
  std::string error;
  const std::optional<GameConfig> parsed = ParseGameConfig(text, key + " (cached configuration)", error);
  if (!parsed) {
    cp::log::Warn("{}; the {} configuration stays in use", error, Name(source));
    return false;
  }
  config = *parsed;
  return true;
}

void ConfigController::ApplyConfig(const std::string& data) {
  // Written first because GetConfig reads the text from the cache. If it does not parse, config
  // and source stay as they were for this run.
  PlainCache::Write(KeyPref(), data);
  if (GetConfig()) {
    source = Source::Server;
    cp::log::Info("configuration: the server's copy is in use (rewardedVideoPeriod {})", config.rewardedVideoPeriod);
  }
}
