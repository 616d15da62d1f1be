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

struct GameSettings {
  PrefsSettings prefs;
};

// A settings file that cannot be used; the message names the file, the field and what was expected.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The settings file of an assets folder.
std::string GameSettingsPath(const std::string& assetsDir);

// Reads and checks the settings file; throws SettingsError.
GameSettings LoadGameSettings(const std::string& path);
