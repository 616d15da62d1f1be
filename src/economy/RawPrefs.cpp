/*
 * Reads and writes single ints in the engine's preferences store; with no store, a read gives the
 * default and a write is dropped with an error in the log.
 */
#include "economy/RawPrefs.h"

#include "platform/core/Log.h"
#include "platform/prefs/Preferences.h"

namespace RawPrefs {

int GetInt(const std::string& key, int defaultValue) {
  const cp::Preferences* store = cp::Preferences::instance;
  return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void SetInt(const std::string& key, int value) {
  cp::Preferences* store = cp::Preferences::instance;
  if (!store) {
    cp::log::Error("preferences: no store; {} = {} is dropped", key, value);
    return;
  }
  store->SetInt(key, value);
  store->Save();
}

}  // namespace RawPrefs
