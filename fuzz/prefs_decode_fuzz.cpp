// libFuzzer target: any stored text under any key must decode to a value or to a reported
// problem, never to a crash, an overread or an exception. The first byte splits key from text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "progress/CPlayerPrefs.h"
#include "util/GameSettings.h"

namespace {
bool SetUp() {
  CPlayerPrefs::UseSettings(LoadGameSettings(GameSettingsPath(CHAINPOP_ASSETS_DIR)).prefs);
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = SetUp();
  (void)ready;
  if (size == 0) return 0;
  const std::size_t keyLength = data[0] % 16;
  if (size - 1 < keyLength) return 0;
  const std::string key(reinterpret_cast<const char*>(data + 1), keyLength);
  const std::string stored(reinterpret_cast<const char*>(data + 1 + keyLength), size - 1 - keyLength);
  std::string problem;
  const std::string text = CPlayerPrefs::DecryptValue(key, stored, problem);
  // A text that decodes must encode back to a text that decodes to the same value.
  if (problem.empty()) {
    std::string again;
    if (CPlayerPrefs::DecryptValue(key, CPlayerPrefs::EncryptValue(key, text), again) != text || !again.empty())
      __builtin_trap();
  }
  return 0;
}
