/*
 * Picks the folder for the player's data and makes it when needed. DefaultDataDir only builds a
 * path, from the environment or the password database, while EnsureDataDir does the work on disk.
 * An empty path stands for no home folder found, and EnsureDataDir turns it into an error.
 */
#include "platform/os/DataDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace cp {

namespace {

constexpr const char* GAME_FOLDER = "chainpop";

std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  // The entry sits in storage the C library reuses, so the folder is copied into the returned
  // string.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr &&
                                                 entry->pw_dir[0] == '/') {
    return entry->pw_dir;
  }
  return {};
}

}  // namespace

std::string DefaultDataDir() {
  // The XDG rules say a relative value is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return (std::filesystem::path(xdg) / GAME_FOLDER).string();
  }
  const std::string home = HomeDir();
  if (home.empty()) return {};
  return (std::filesystem::path(home) / ".local" / "share" / GAME_FOLDER).string();
}

bool EnsureDataDir(const std::string& dir, std::string& error) {
  namespace fs = std::filesystem;
  if (dir.empty()) {
    error = "no data folder: set --data-dir, XDG_DATA_HOME or HOME";
    return false;
  }
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  if (fs::exists(dir, ec)) {
    error = dir + ": exists but is not a folder";
    return false;
  }
  // New folders are the player's alone, as the XDG rules ask.
  const mode_t previous = umask(077);
  // Folders are requested with mode 0777, so the mask leaves 0700, on missing parents too.
  fs::create_directories(dir, ec);
  // The mask is process-wide, so it goes back before either return.
  umask(previous);
  if (ec) {
    error = dir + ": cannot create the data folder: " + ec.message();
    return false;
  }
  return true;
}

}  // namespace cp
