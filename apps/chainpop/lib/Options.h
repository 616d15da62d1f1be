#pragma once
// Everything the command line decides about a run of the game.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/GameSettings.h"

namespace chainpop {

struct Replay;

struct RunOptions {
  bool headless = false;
  bool fullscreen = false;
  bool verbose = false;
  bool debugLog = false;
  bool report = false;
  std::uint64_t seed = 1;
  std::optional<double> seconds;  // stop after this much game time
  std::string dataDir;
  std::string assetsDir;
  std::string levelsDir;
  int level = 0;
  std::string scene;  // --scene: home, map, showcase or bosses (without --level)
  std::string scriptPath;
  std::string dumpPath;
  std::vector<double> dumpAt;  // game times, ascending
  bool dumpAtEnd = false;
  std::string screenshotPath;
  double screenshotAt = 0.0;
  std::string recordAudioPath;
  // --size: the window's or the offscreen screen's size in pixels (0: the default).
  int width = 0, height = 0;
  CameraSettings camera;  // from the settings file
  // --bot: the bot plays; --record: the run's inputs and end state go to this file; --replay:
  // the run is the recorded one (loaded before the run), checked against its hash.
  bool bot = false;
  std::string recordPath;
  std::string replayPath;
  std::shared_ptr<const Replay> replay;
};

// The range of --size, each side in pixels.
inline constexpr int MIN_SIZE = 16;
inline constexpr int MAX_SIZE = 8192;
// The longest game time the command line takes (--seconds, --at, --dump-at): about 11 days.
inline constexpr double MAX_RUN_SECONDS = 1e6;
// Level numbers run from 1 to this.
inline constexpr int LEVEL_COUNT = 200;

// A headless run without --seconds stops when the game asks to, or at this game time.
inline constexpr double HEADLESS_TIME_LIMIT = 3600.0;

}  // namespace chainpop
