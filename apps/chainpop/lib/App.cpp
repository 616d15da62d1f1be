/*
 * Turns the command line into a RunOptions and starts the game with it, unless the first argument
 * names one of the tools, which then take over. Parsing comes first because --assets-dir decides
 * which settings file is loaded; the settings then go into process-wide state (links, preferences,
 * ads, content server, analytics). After that a replay may replace parts of the options, and the
 * player's store is opened or a memory one put in its place. RunGame comes last and finds all of
 * this in place. Input refused on the way gives a message on stderr and EXIT_BAD_INPUT.
 */
#include "chainpop/lib/App.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "chainpop/lib/LevelsCommand.h"
#include "chainpop/lib/PrefsCommand.h"
#include "chainpop/lib/Replay.h"
#include "chainpop/lib/Runner.h"
#include "economy/RewardedButton.h"
#include "platform/ads/SimulatedSdk.h"
#include "economy/ConnectServer.h"
#include "economy/GameConfig.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/os/DataDir.h"
#include "platform/prefs/Preferences.h"
#include "progress/CPlayerPrefs.h"
#include "util/CUtils.h"
#include "util/GameSettings.h"
#include "util/NumberText.h"

namespace chainpop {

namespace {

// "1,2.5,end" -> times and the end flag.
bool ParseDumpAt(const std::string& text, RunOptions& o, std::string& error) {
  std::size_t start = 0;
  // The test is <= so that a trailing comma still yields a last, empty item: "1," gives "1" and
  // then "", which std::stod refuses. With < it would pass unnoticed.
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item == "end") {
      o.dumpAtEnd = true;
    } else {
      try {
        std::size_t used = 0;
        const double t = std::stod(item, &used);
        // std::stod stops at the first character it can't use, so "1.5x" reads as 1.5 with used at
        // 3 of 4 and is refused here. Writing !(t >= 0.0) instead of t < 0.0 also catches nan,
        // which fails every comparison. The throw lands in the catch below, which also gets stod's
        // own exceptions, so all bad items share one message.
        if (used != item.size() || !(t >= 0.0) || t > MAX_RUN_SECONDS) throw std::invalid_argument(item);
        o.dumpAt.push_back(t);
      } catch (const std::exception&) {
        error = "--dump-at: '" + item + "' is not a time in seconds (0 to " + NumberText(static_cast<long long>(MAX_RUN_SECONDS)) +
                ") or 'end'";
        return false;
      }
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Times may be given in any order: "5,1,end" leaves 1, 5 and the end flag. A time given twice
  // stays in the list twice.
  std::sort(o.dumpAt.begin(), o.dumpAt.end());
  return true;
}

// A game time on the command line: a finite number of seconds from 0 to MAX_RUN_SECONDS (nan,
// infinities and huge values would run no frames or overflow the frame counter).
CLI::Validator GameSeconds() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const auto v = ParseNumber<double>(text);
        // For CLI11 an empty string means the value is accepted; any other string is the error
        // text.
        if (v && *v >= 0.0 && *v <= MAX_RUN_SECONDS) return {};
        return "expected a number of seconds from 0 to " + NumberText(static_cast<long long>(MAX_RUN_SECONDS)) + ", found '" + text + "'";
      },
      "SECONDS");
}

// Levels count from 1, so 0 is refused and LEVEL_COUNT itself is the last one accepted.
CLI::Validator LevelNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const auto v = ParseNumber<int>(text);
        if (v && *v >= 1 && *v <= LEVEL_COUNT) return {};
        return "expected a level number from 1 to " + NumberText(LEVEL_COUNT) + ", found '" + text + "'";
      },
      "LEVEL");
}

// Only plain decimal digits: CLI11 would read "-1" as 2^64 - 1 and clamp what does not fit.
CLI::Validator SeedNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // This tests whether a number was read, not its value, so seed 0 passes. The number is
        // dropped here; CLI11 converts the text itself once the check has passed.
        if (ParseNumber<std::uint64_t>(text)) return {};
        return "expected a whole number from 0 to " + NumberText(std::numeric_limits<std::uint64_t>::max()) + ", found '" + text + "'";
      },
      "SEED");
}

// The player's store for the run. A store that cannot open (a read-only or missing home, a broken
// file) must not stop the game: it plays with values in memory and says so once.
std::unique_ptr<cp::Preferences> OpenPlayerStore(const RunOptions& o) {
  std::string error;
  auto store = CPlayerPrefs::OpenStore(o.dataDir, o.assetsDir, error);
  // A read-only store gets a warning but is still returned below, so only a store that failed to
  // open falls through to the one in memory.
  if (store && store->readOnly()) {
    cp::log::Warn("preferences: {} opened read-only ({}): the stored progress is played, but this run's changes are "
                  "not kept",
                  store->path(), store->readOnlyReason());
  }
  if (store) return store;
  cp::log::Warn("preferences: {}; this run keeps its values in memory only", error);
  return cp::Preferences::InMemory(error);
}

// "1080x2340" -> a size in pixels.
bool ParseSize(const std::string& text, RunOptions& o, std::string& error) {
  // Splits at the first x of either case. Without one, ok stays false, and both conversions and
  // the index x + 1 further down are skipped.
  const std::size_t x = text.find_first_of("xX");
  int w = 0, h = 0;
  bool ok = x != std::string::npos;
  try {
    std::size_t usedW = 0, usedH = 0;
    if (ok) w = std::stoi(text.substr(0, x), &usedW);
    if (ok) h = std::stoi(text.substr(x + 1), &usedH);
    // Each half must be used up completely: for "1080x2340" x is 4, usedW is 4 and usedH is 9 - 4
    // - 1 = 4, while "1080x2340x5" stops early and fails. std::stoi also takes leading spaces and
    // a sign, so the digit tests are what refuse "+1080x2340". An empty half has already thrown by
    // now, so both indexes are in range. The casts matter because std::isdigit is undefined for
    // negative char values.
    ok = ok && usedW == x && usedH == text.size() - x - 1 && std::isdigit(static_cast<unsigned char>(text[0])) &&
         std::isdigit(static_cast<unsigned char>(text[x + 1]));
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok || w < MIN_SIZE || h < MIN_SIZE || w > MAX_SIZE || h > MAX_SIZE) {
    error = "--size: '" + text + "' is not a size WIDTHxHEIGHT in pixels, each from " + std::to_string(MIN_SIZE) +
            " to " + std::to_string(MAX_SIZE) + " (for example 1080x2340)";
    return false;
  }
  // Written only after both sides have passed, so a refused size leaves the options as they were.
  o.width = w;
  o.height = h;
  return true;
}

}  // namespace

int RunApp(int argc, char** argv) {
  // The tool names count only as the first argument and are matched before CLI11 sees anything.
  // The tools get the whole argv, with their own name still at index 1.
  if (argc > 1 && std::strcmp(argv[1], "prefs") == 0) return RunPrefsCommand(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "levels") == 0) return RunLevelsCommand(argc, argv);

  CLI::App app{"chainpop: a ball-chain shooter", "chainpop"};
  app.footer("Preferences tool: chainpop prefs --help\nLevel tools (validate, preview, balance): chainpop levels --help");
  RunOptions o;
  // Defaults go in before the options are bound to these fields; CLI11 writes a field only when
  // its option is given.
  o.assetsDir = CHAINPOP_ASSETS_DIR;
  o.dataDir = cp::DefaultDataDir();
  std::string dumpAt;
  double seconds = 0.0;
  app.set_version_flag("--version", "chainpop " CHAINPOP_VERSION);
  app.add_flag("--headless", o.headless, "No window and no audio device; frames run as fast as possible");
  app.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
  app.add_option("--seed", o.seed, "Seed of the random source (default 1)")->check(SeedNumber());
  auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after this many seconds of game time")
                         ->check(GameSeconds());
  app.add_option("--data-dir", o.dataDir, "Where preferences and caches are kept (default: the XDG data home)");
  app.add_flag("--verbose", o.verbose, "Print the diagnostic log");
  app.add_flag("--debug-log", o.debugLog, "Print the diagnostic log with its debug lines (some every frame)");
  app.add_option("--script", o.scriptPath, "Input script (JSON array of timed events)");
  app.add_option("--dump", o.dumpPath, "Write state dumps (JSON lines) to this file");
  auto* dumpAtOpt = app.add_option("--dump-at", dumpAt, "Game times of the dumps: T1,T2,... and/or end");
  app.add_option("--level", o.level, "Start the level scene on this level")->check(LevelNumber());
  // get_option throws for a name not yet added, and these calls stand outside the try below. An
  // option must therefore be added before another one refers to it: --level before --scene,
  // --script before --bot.
  app.add_option("--scene", o.scene, "Start on this scene: home (the default), map, showcase or bosses")
      ->check(CLI::IsMember({"home", "map", "showcase", "bosses"}))
      ->excludes(app.get_option("--level"));
  app.add_option("--levels-dir", o.levelsDir, "Read level files from this folder")->check(CLI::ExistingDirectory);
  app.add_option("--assets-dir", o.assetsDir, "Built-in assets folder")->check(CLI::ExistingDirectory);
  app.add_flag("--report", o.report, "Print the result as one JSON line at the end");
  app.add_option("--screenshot", o.screenshotPath, "Write the frame at --at to this PNG file (720x1280, or --size)");
  app.add_option("--at", o.screenshotAt, "Game time of the screenshot")->check(GameSeconds());
  app.add_option("--record-audio", o.recordAudioPath, "Write what the mixer plays to this WAV file");
  std::string size;
  app.add_option("--size", size,
                 "Screen size WIDTHxHEIGHT in pixels: the window's, or the offscreen screen's headless "
                 "(default 540x960; --screenshot pictures are 720x1280 unless --size is given)");
  std::string ads;
  app.add_option("--ads", ads, "The simulated ads: latency=SECONDS,fill=CHANCE (over the settings' values)");
  // The need runs one way: --dump-at without --dump is an error, while --dump alone is fine and
  // means one dump at the end.
  dumpAtOpt->needs(app.get_option("--dump"));
  std::string contentServer;
  app.add_option("--content-server", contentServer,
                 "Root address of the content server (http or https), instead of the settings' content.rootUrl");
  auto* botOpt = app.add_flag("--bot", o.bot,
                              "A bot plays the level through the game's input (needs --level; it plays as a new "
                              "player, with stored values in memory only)")
                     ->excludes(app.get_option("--script"));
  botOpt->needs(app.get_option("--level"));
  app.add_option("--record", o.recordPath,
                 "Write a replay: seed, level, build, every input with its frame and a hash of the end state");
  // The excluded options are ones whose values come from the recording, or which would feed the
  // game input of their own.
  app.add_option("--replay", o.replayPath,
                 "Play a replay back (its seed, level, screen and stored values); exit 1 when the end state differs")
      ->check(CLI::ExistingFile)
      ->excludes(app.get_option("--script"))
      ->excludes(botOpt)
      ->excludes(app.get_option("--level"))
      ->excludes(app.get_option("--seed"))
      ->excludes(app.get_option("--seconds"));

  try {
    // Help and version requests arrive as exceptions derived from CLI::ParseError, so their
    // handlers must stay ahead of the general one. Otherwise --help would be reported as bad
    // input.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "chainpop: %s (see --help)\n", e.what());
    return EXIT_BAD_INPUT;
  }
  // The count, not the value, tells whether the option was given, so --seconds 0 differs from
  // leaving it out.
  if (secondsOpt->count() > 0) o.seconds = seconds;
  if (!dumpAt.empty()) {
    std::string error;
    if (!ParseDumpAt(dumpAt, o, error)) {
      std::fprintf(stderr, "chainpop: %s\n", error.c_str());
      return EXIT_BAD_INPUT;
    }
  } else if (!o.dumpPath.empty()) {
    o.dumpAtEnd = true;
  }
  if (!size.empty()) {
    std::string error;
    if (!ParseSize(size, o, error)) {
      std::fprintf(stderr, "chainpop: %s\n", error.c_str());
      return EXIT_BAD_INPUT;
    }
  }
  // Needs the parsed flags, and comes before the store is opened, which may log warnings.
  cp::log::Init(o.verbose, o.debugLog);
  try {
    const GameSettings settings = LoadGameSettings(GameSettingsPath(o.assetsDir));
    CUtils::UseLinks(settings.links);
    CPlayerPrefs::UseSettings(settings.prefs);
    o.camera = settings.camera;
    // Starts from the settings' values, which stand as they are when --ads is absent.
    cp::ads::SimulationSettings simulation{settings.ads.latency, settings.ads.fill};
    std::string error;
    if (!ads.empty() && !cp::ads::ParseSimulationSettings(ads, simulation, error)) {
      std::fprintf(stderr, "chainpop: --ads: %s\n", error.c_str());
      return EXIT_BAD_INPUT;
    }
    cp::ads::SetSimulationSettings(simulation);
    VideoButtonBase::rewardedVideoPeriod = settings.ads.rewardedVideoPeriod;
    ContentSettings content = settings.content;
    if (!contentServer.empty()) {
      // The slash is added before the check, so a root address gives the same rootUrl with or
      // without it.
      if (contentServer.back() != '/') contentServer += '/';
      if (!IsContentRoot(contentServer)) {
        std::fprintf(stderr, "chainpop: --content-server: '%s' is not an http:// or https:// address\n",
                     contentServer.c_str());
        return EXIT_BAD_INPUT;
      }
      content.rootUrl = contentServer;
    }
    std::string configError;
    // Only success matters here: the parsed result isn't kept, and a default config that doesn't
    // parse stops the run before the game starts.
    if (!ParseGameConfig(content.defaultConfig, GameSettingsPath(o.assetsDir) + ": content.defaultConfig", configError)) {
      std::fprintf(stderr, "chainpop: %s\n", configError.c_str());
      return EXIT_BAD_INPUT;
    }
    ConnectServer::UseSettings(content);
    CUtils::UseDataFolder(o.dataDir);
    cp::analytics::UseDataFolder(o.dataDir);
    cp::analytics::UsePostUrl(content.analyticsUrl);
  } catch (const SettingsError& e) {
    std::fprintf(stderr, "chainpop: %s\n", e.what());
    return EXIT_BAD_INPUT;
  }
  if (!o.replayPath.empty()) {
    std::string error;
    auto replay = LoadReplay(o.replayPath, error);
    if (!replay) {
      std::fprintf(stderr, "chainpop: %s\n", error.c_str());
      return EXIT_BAD_INPUT;
    }
    // The recording's values replace those set so far, so the run starts from the same seed,
    // level, scene and screen size.
    o.seed = replay->seed;
    o.level = replay->level;
    o.scene = replay->scene;
    o.width = replay->width;
    o.height = replay->height;
    // Game time runs at 60 frames a second, so a lastFrame of 600 stops the replay after 10
    // seconds.
    o.seconds = static_cast<double>(replay->lastFrame) / 60.0;
    // Must follow the copies above, since it moves the contents out of the local replay.
    o.replay = std::make_shared<const Replay>(std::move(*replay));
  }
  // The bot and replays play on stored values in memory: a replay on the recording's, the bot as
  // a new player; neither touches the player's own.
  const bool memoryOnly = o.bot || o.replay;
  // Not used by name again, but it owns the store until RunGame has returned, so it must stay a
  // local of this function. The conditional also keeps a bot or replay run from opening the
  // player's store at all.
  const auto store = memoryOnly ? cp::Preferences::InMemory("a bot or replay run keeps nothing") : OpenPlayerStore(o);
  if (o.replay) RestorePrefs(o.replay->prefs);
  return RunGame(o);
}

}  // namespace chainpop
