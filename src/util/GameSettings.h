#pragma once
// The game's fixed settings (assets/settings.json, documented in assets/settings.md).
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

// Key material of the encrypted preferences.
struct PrefsSettings {
  std::int32_t salt = 0;
  std::array<std::uint8_t, 13> derivationSalt{};
};

// Pages the game's buttons open: every one an http or https address.
struct LinkSettings {
  std::string store;            // the game's own store page
  std::string storePagePrefix;  // a store page for a package id: this followed by the id
  std::string privacyPolicy;
  std::string otherGame;        // the store page of another game of ours
};

// The range of the virtual screen the cameras fit to the device, in virtual pixels (100 to a
// world unit). A width range of one value keeps that width on every screen that is not too wide.
struct CameraSettings {
  bool landscape = false;
  float minWidth = 720.0f;
  float maxWidth = 720.0f;
  float minHeight = 1280.0f;
  float maxHeight = 1560.0f;
};

// The simulated advertising SDK and the video buttons' period (the optional "ads" section).
struct AdsSettings {
  double latency = 1.0;
  double fill = 1.0;
  int rewardedVideoPeriod = 30;
};

// The game's content server (configuration and promotion lists) and the analytics receiver.
struct ContentSettings {
  // Where the version folders are; ends with '/'. A local address until one is configured, so a
  // fresh install asks nothing of the internet.
  std::string rootUrl = "http://127.0.0.1:8765/";
  // The version folder on the server, also part of the cache keys.
  std::string versionAPI = "v1";
  // Where analytics events are posted in batches (empty: only the local file).
  std::string analyticsUrl;
  // The configuration before any copy was downloaded, as a JSON object's text.
  std::string defaultConfig = "{}";
};

struct GameSettings {
  PrefsSettings prefs;
  LinkSettings links;
  CameraSettings camera;
  AdsSettings ads;
  ContentSettings content;
};

// A settings file that cannot be used; the message names the file, the field and what was expected.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A content server's root address: http or https, ending with '/'.
bool IsContentRoot(const std::string& url);

// The settings file of an assets folder.
std::string GameSettingsPath(const std::string& assetsDir);

// Reads and checks the settings file; throws SettingsError.
GameSettings LoadGameSettings(const std::string& path);
