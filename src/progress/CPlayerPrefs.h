#pragma once
// The one place through which the game keeps state between runs: typed values over the engine's
// preferences, stored encrypted per key (AES-256-CBC under a key derived from the key name), and
// the flush of pending writes. Static, like the rest of the game's persistence; it works on the
// engine store registered in cp::Preferences::instance (none: reads give defaults, writes are
// dropped with an error line).
//
// A stored value that cannot be decoded (bad Base64, wrong padding, not the number asked for, a
// value of another kind) never stops the game: the typed getters log one line and return the
// caller's default, and leave the entry as it is. Callers that must know use the TryGet forms.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "util/GameSettings.h"

namespace cp {
class Preferences;
}

enum class PrefsReadStatus { Found, Absent, Unreadable };

// The result of a TryGet read. `problem` names the store, the key and what was expected.
template <typename T>
struct PrefsRead {
  PrefsReadStatus status = PrefsReadStatus::Absent;
  T value{};
  std::string problem;
  bool found() const { return status == PrefsReadStatus::Found; }
};

class CPlayerPrefs {
 public:
  // Number of PBKDF2 rounds of the key derivation; part of the stored format.
  static constexpr int DERIVATION_ITERATIONS = 1000;

  // The key material from the game's settings; needed before the first read or write with
  // encryption on.
  static void UseSettings(const PrefsSettings& settings);
  // What the game and the prefs tool do at start: reads the settings file of `assetsDir`, sets up
  // the key material and opens the player's store in `dataDir` (creating the folder); the store
  // serves CPlayerPrefs while it lives. On failure: nothing, and `error` says why.
  static std::unique_ptr<cp::Preferences> OpenStore(const std::string& dataDir, const std::string& assetsDir,
                                                    std::string& error);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Makes all pending writes durable. On failure they stay pending and the game goes on.
  static bool Save();

  static void SetInt(const std::string& key, int val);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetBool(const std::string& key, bool value);
  // True exactly when the stored int is 1.
  static bool GetBool(const std::string& key, bool defaultValue);
  static void SetString(const std::string& key, const std::string& val);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetLong(const std::string& key, std::int64_t val);
  static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0);
  static void SetFloat(const std::string& key, float val);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  // Doubles are stored as plain round-trip text, never encrypted.
  static void SetDouble(const std::string& key, double value);
  static double GetDouble(const std::string& key, double defaultValue = 0.0);

  static PrefsRead<int> TryGetInt(const std::string& key);
  static PrefsRead<bool> TryGetBool(const std::string& key);
  static PrefsRead<std::string> TryGetString(const std::string& key);
  static PrefsRead<std::int64_t> TryGetLong(const std::string& key);
  static PrefsRead<float> TryGetFloat(const std::string& key);
  static PrefsRead<double> TryGetDouble(const std::string& key);

  // The shortest of the 15- and 17-significant-digit texts that reads back to `target` exactly.
  static std::string DoubleToString(double target);
  // 0 for an empty or unreadable text.
  static double StringToDouble(const std::string& target);

  // Switches encryption of later reads and writes on or off.
  static void useRijndael(bool use);
  static bool usingRijndael();
  static void setSalt(std::int32_t s);

  // The stored text of `text` under `key` with encryption on, and back (empty `problem` on success).
  static std::string EncryptValue(const std::string& key, const std::string& text);
  static std::string DecryptValue(const std::string& key, const std::string& stored, std::string& problem);

  // DecryptValue for many (key, stored text) pairs at once, the key derivations spread over the
  // machine's cores and kept in no cache: what the prefs tool's list uses.
  struct Decrypted {
    std::string text;
    std::string problem;  // empty on success
  };
  static std::vector<Decrypted> DecryptValues(const std::vector<std::pair<std::string, std::string>>& entries);
  // Whether a DecryptValue problem says the text is cipher text of the right form that this key
  // material does not open (another salt), rather than something that is not cipher text at all.
  static bool IsUndecryptable(const std::string& problem);
};
