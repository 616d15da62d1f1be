#pragma once
// Everything the command line decides about a run of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace chainpop {

struct RunOptions {
  bool headless = false;
  bool fullscreen = false;
  bool verbose = false;
  bool report = false;
  std::uint64_t seed = 1;
  std::optional<double> seconds;  // stop after this much game time
  std::string dataDir;
  std::string assetsDir;
  std::string levelsDir;
  int level = 0;
  std::string scriptPath;
  std::string dumpPath;
  std::vector<double> dumpAt;  // game times, ascending
  bool dumpAtEnd = false;
  std::string screenshotPath;
  double screenshotAt = 0.0;
  std::string recordAudioPath;
};

// A headless run without --seconds stops when the game asks to, or at this game time.
inline constexpr double HEADLESS_TIME_LIMIT = 3600.0;

}  // namespace chainpop
