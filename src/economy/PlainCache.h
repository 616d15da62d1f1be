#pragma once
// The content caches (configuration and promotion texts) are kept in the player's store with
// encryption off around the read and the write, as the store's cache keys are plain.
#include <string>

#include "progress/CPlayerPrefs.h"

namespace PlainCache {

inline std::string Read(const std::string& key) {
  const bool was = CPlayerPrefs::usingRijndael();
  CPlayerPrefs::useRijndael(false);
  std::string text = CPlayerPrefs::GetString(key, "");
  CPlayerPrefs::useRijndael(was);
  return text;
}

inline void Write(const std::string& key, const std::string& text) {
  const bool was = CPlayerPrefs::usingRijndael();
  CPlayerPrefs::useRijndael(false);
  CPlayerPrefs::SetString(key, text);
  CPlayerPrefs::useRijndael(was);
}

}  // namespace PlainCache
