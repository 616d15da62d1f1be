#include "chainpop/lib/Runner.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>

#include <nlohmann/json.hpp>

#include <SDL.h>

#include "chainpop/lib/Bot.h"
#include "chainpop/lib/Replay.h"
#include "chainpop/lib/Script.h"
#include "chainpop/lib/Window.h"
#include "content/ChainLooks.h"
#include "content/Content.h"
#include "content/MapScene.h"
#include "content/art/Art.h"
#include "content/sound/Sounds.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/net/Http.h"
#include "platform/render/Text.h"
#include "platform/scene/Engine.h"
#include "progress/CPlayerPrefs.h"
#include "shell/ShellAudio.h"

namespace chainpop {

std::string DumpLine(cp::Engine& engine) {
  nlohmann::json dump = nlohmann::json::object();
  dump["time"] = engine.clock().Time();
  dump["frame"] = engine.clock().Now();
  dump["scene"] = engine.scene().sceneIndex();
  engine.scene().debug().WriteDump(dump);
  return dump.dump();
}

namespace {

// Writes the requested dump lines at the end of frames. A write that fails (a full disk) is
// remembered and reported when the run ends, with the reason.
class DumpWriter {
 public:
  DumpWriter(const RunOptions& options, std::FILE* out) : options_(options), out_(out) {}
  void AtFrameEnd(cp::Engine& engine) {
    const double now = engine.clock().Time() + 1e-9;
    while (next_ < options_.dumpAt.size() && options_.dumpAt[next_] <= now) {
      Write(DumpLine(engine));
      ++next_;
    }
  }
  // Writes the end line, flushes and closes the file; false with the reason in `error`.
  bool AtEnd(cp::Engine& engine, std::string& error) {
    if (options_.dumpAtEnd) Write(DumpLine(engine));
    if (std::fflush(out_) != 0 && errno_ == 0) errno_ = errno;
    if (std::ferror(out_) && errno_ == 0) errno_ = EIO;
    if (std::fclose(out_) != 0 && errno_ == 0) errno_ = errno;
    out_ = nullptr;
    if (errno_ == 0) return true;
    error = options_.dumpPath + ": cannot write the dump file (" + std::strerror(errno_) + ")";
    return false;
  }

 private:
  void Write(const std::string& line) {
    if (std::fputs(line.c_str(), out_) == EOF || std::fputc('\n', out_) == EOF) {
      if (errno_ == 0) errno_ = errno != 0 ? errno : EIO;
    }
  }
  const RunOptions& options_;
  std::FILE* out_;
  std::size_t next_ = 0;
  int errno_ = 0;
};

// Whether `path` can be written, found before the run rather than after it: opens it for
// appending (which changes nothing in a file that is there) and removes it again when the check
// made it.
bool CanWrite(const std::string& path, const char* what, std::string& error) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(path, ec);
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (f == nullptr) {
    error = path + ": cannot write the " + what + " (" + std::strerror(errno) + ")";
    return false;
  }
  std::fclose(f);
  if (!existed) std::filesystem::remove(path, ec);
  return true;
}

content::ContentOptions ContentOptionsFor(const RunOptions& o) {
  content::ContentOptions c;
  c.assetsDir = o.assetsDir;
  c.levelsDir = o.levelsDir.empty() ? o.assetsDir + "/levels" : o.levelsDir;
  c.dataDir = o.dataDir;
  c.level = o.level;
  c.scene = o.scene;
  c.headless = o.headless;
  c.camera = o.camera;
  return c;
}

// The sound device, opened on a worker thread in a window once the first frame is shown: looking
// for a device can take a tenth of a second (and loads libraries, which would hold up the first
// frame's own). The game plays silent until it is there.
struct DeviceOpening {
  std::unique_ptr<cp::AudioBackend> device;
  std::string error;
};

std::unique_ptr<cp::AudioBackend> DeviceOrSilence(DeviceOpening opened) {
  if (opened.device) return std::move(opened.device);
  cp::log::Warn("audio: no sound device ({}); the game runs silent", opened.error);
  return std::make_unique<cp::SilentBackend>();
}

DeviceOpening OpenDevice() {
  DeviceOpening o;
  o.device = cp::MixerBackend::Open(o.error);
  return o;
}

// The run's sound: the device in a window (silent, with one line in the log, when it cannot open),
// nothing headless; a recorder over either for --record-audio (which opens the device at once,
// so the recording has everything). Without a recorder the device is opened later (OpenLater).
cp::RecordingBackend* SetUpAudio(const RunOptions& o) {
  std::unique_ptr<cp::AudioBackend> backend;
  if (!o.headless && !o.recordAudioPath.empty()) backend = DeviceOrSilence(OpenDevice());
  if (!backend) backend = std::make_unique<cp::SilentBackend>();
  cp::RecordingBackend* recorder = nullptr;
  if (!o.recordAudioPath.empty()) {
    auto r = std::make_unique<cp::RecordingBackend>(std::move(backend));
    recorder = r.get();
    backend = std::move(r);
  }
  cp::audio::SetBackend(std::move(backend));
  return recorder;
}

bool OpenLater(const RunOptions& o) { return !o.headless && o.recordAudioPath.empty(); }

// At a frame's end: the device that has finished opening becomes the run's back end.
void InstallDevice(std::future<DeviceOpening>& pending, bool wait) {
  if (!pending.valid()) return;
  if (!wait && pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  cp::audio::SetBackend(DeviceOrSilence(pending.get()));
  cp::log::Info("start-up: audio ready at {:.0f} ms", MillisecondsSinceStart());
}

// Takes the --screenshot picture at the end of the frame at --at, then ends the run.
class ScreenshotTaker {
 public:
  explicit ScreenshotTaker(const RunOptions& o) : options_(o), at_(cp::SecondsToTicks(o.screenshotAt)) {}
  void AtFrameEnd(cp::Engine& engine) {
    if (done_ || engine.clock().Now() < at_) return;
    done_ = true;
    std::string error;
    const ScreenshotSize size = ScreenshotSizeFor(options_, engine.input().screenWidth(), engine.input().screenHeight());
    ok_ = WriteScreenshot(engine, options_.screenshotPath, error, size.width, size.height);
    if (!ok_) std::fprintf(stderr, "chainpop: %s\n", error.c_str());
    else cp::log::Info("screenshot: {} at {:.2f} s", options_.screenshotPath, engine.clock().Time());
    engine.scene().RequestQuit();
  }
  bool done() const { return done_; }
  bool ok() const { return ok_; }

 private:
  const RunOptions& options_;
  cp::Tick at_;
  bool done_ = false, ok_ = false;
};

}  // namespace

void SetApplicationPaused(cp::Engine& engine, bool paused) {
  if (engine.scene().applicationPaused() == paused) return;
  engine.scene().NotifyApplicationPause(paused);
  // The system may end a backgrounded app without a word: what the player did must be on disk.
  const bool saved = CPlayerPrefs::Save();
  // After the save, so that a line in the log means the values are on disk.
  cp::log::Info("app: {} at {:.2f} s{}", paused ? "to the background" : "back in the foreground", engine.clock().Time(),
                saved ? "; preferences saved" : "");
}

int RunGame(const RunOptions& options) {
  const content::ContentOptions contentOptions = ContentOptionsFor(options);
  if (auto problem = content::CheckStart(contentOptions)) {
    std::fprintf(stderr, "chainpop: %s\n", problem->c_str());
    return EXIT_BAD_INPUT;
  }
  // The bot and replays play the same on every machine: no content server answers them (a request
  // fails at once, as with the server unreachable). Otherwise the server is asked at the first
  // frame, and its library loads meanwhile.
  const bool offline = options.bot || options.replay;
  cp::net::SetOffline(offline ? "no network in a bot or replay run" : "");
  if (offline) cp::log::Info("network: off (a bot or replay run speaks to no server)");
  else cp::net::PreloadHttpLibrary();

  std::unique_ptr<ScriptInput> script;
  if (!options.scriptPath.empty()) {
    try {
      script = std::make_unique<ScriptInput>(LoadScript(options.scriptPath));
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "chainpop: %s\n", e.what());
      return EXIT_BAD_INPUT;
    }
  }
  std::string error;
  if ((!options.screenshotPath.empty() && !CanWrite(options.screenshotPath, "screenshot", error)) ||
      (!options.recordAudioPath.empty() && !CanWrite(options.recordAudioPath, "audio recording", error)) ||
      (!options.recordPath.empty() && !CanWrite(options.recordPath, "replay", error))) {
    std::fprintf(stderr, "chainpop: %s\n", error.c_str());
    return EXIT_BAD_INPUT;
  }
  std::FILE* dumpFile = nullptr;
  if (!options.dumpPath.empty()) {
    dumpFile = std::fopen(options.dumpPath.c_str(), "w");
    if (dumpFile == nullptr) {
      std::fprintf(stderr, "chainpop: %s: cannot write the dump file (%s)\n", options.dumpPath.c_str(),
                   std::strerror(errno));
      return EXIT_BAD_INPUT;
    }
  }

  // The dump's network and analytics counts are the run's own.
  cp::net::ResetStats();
  cp::analytics::ResetCounts();
  cp::Engine engine(options.seed);
  content::RegisterScenes(engine.scene(), contentOptions);
  if (!engine.scene().HasScene(content::StartScene(contentOptions))) {
    std::fprintf(stderr, "chainpop: --scene %s: this build has no such scene yet\n", contentOptions.scene.c_str());
    return EXIT_BAD_INPUT;
  }
  // {"background": true|false}: the app goes to the background and comes back, as on a phone.
  engine.scene().debug().AddScriptHandler("background", [&engine](const nlohmann::json& value, std::string& why) {
    if (!value.is_boolean()) {
      why = "expected true or false";
      return false;
    }
    SetApplicationPaused(engine, value.get<bool>());
    return true;
  });
  // In a window, the window system starts while the art and the sounds are made on worker threads.
  // Headless, pictures are made as the scenes ask for them, and painted only if a screenshot needs
  // them; sounds are never made.
  content::art::SetPaintOnDemand(options.headless);
  cp::text::SetRenderOnDemand(options.headless);
  std::future<void> art = options.headless ? std::async(std::launch::deferred, [] {}) : content::PreloadAsync();
  if (!options.headless && content::StartScene(contentOptions) == content::MAP_SCENE) content::PaintMapAhead();
  std::unique_ptr<GameWindow> window;
  if (!options.headless) {
    window = std::make_unique<GameWindow>();
    if (!window->Open(options, error)) {
      art.wait();
      if (dumpFile) std::fclose(dumpFile);
      std::fprintf(stderr, "chainpop: %s; run with --headless\n", error.c_str());
      return 1;
    }
  }
  // Who gives the input (a script, the bot or a replay) and whether it is written down.
  std::unique_ptr<BotInput> bot;
  std::unique_ptr<ReplayPlayback> playback;
  std::unique_ptr<RecordingInput> recording;
  cp::InputSource* source = script.get();
  if (options.bot) source = (bot = std::make_unique<BotInput>(options.seed)).get();
  if (options.replay) source = (playback = std::make_unique<ReplayPlayback>(*options.replay)).get();
  // In a window the player's own input joins a script's; the bot and a replay play alone.
  if (window) source = &window->Input(source, !options.bot && !options.replay);
  if (!options.recordPath.empty()) source = (recording = std::make_unique<RecordingInput>(engine, source)).get();
  const nlohmann::json prefsAtStart = recording ? SnapshotPrefs() : nlohmann::json::object();
  engine.SetInputSource(source);
  if (bot) engine.OnFrameEnd([&bot](cp::Engine& e) {
    if (bot->finished()) e.scene().RequestQuit();
  });
  DumpWriter dumps(options, dumpFile);
  if (dumpFile) engine.OnFrameEnd([&dumps](cp::Engine& e) { dumps.AtFrameEnd(e); });
  cp::RecordingBackend* recorder = SetUpAudio(options);
  std::future<DeviceOpening> device;
  bool deviceAsked = !OpenLater(options);
  // The track the first scene starts with is made from start-up on a worker, so that it is ready
  // by the time the scene's first fade has run out (a level starts with its own track, the others
  // with Home); a run that plays no sound makes none.
  const int firstTrack = options.level > 0 ? static_cast<int>(shell_audio::LevelTrack(options.level)) : 1;
  if (!options.headless || recorder) content::sound::PrefetchMusic(firstTrack, firstTrack);
  std::future<void> effects;
  engine.OnFrameEnd([&device, &deviceAsked, &effects](cp::Engine&) {
    cp::audio::Backend().Advance(cp::FRAME_SECONDS);
    if (!deviceAsked) {
      deviceAsked = true;
      device = std::async(std::launch::async, [] {
        DeviceOpening opened = OpenDevice();
        SDL_TLSCleanup();  // SDL's per-thread data of this worker
        return opened;
      });
      // The effects are made while the game plays, so that they are ready when a scene plays
      // them; the music player makes each scene's track as the scene starts.
      effects = std::async(std::launch::async, [] { content::sound::MakeEffects(); });
    }
    InstallDevice(device, false);
  });
  std::unique_ptr<ScreenshotTaker> screenshot;
  if (!options.screenshotPath.empty()) {
    screenshot = std::make_unique<ScreenshotTaker>(options);
    engine.OnFrameEnd([&screenshot](cp::Engine& e) { screenshot->AtFrameEnd(e); });
  }
  // Headless, the screen is as large as --size says, or as the picture asked for.
  if (options.headless && options.width > 0) engine.input().SetScreenSize(options.width, options.height);
  else if (options.headless && screenshot) engine.input().SetScreenSize(SCREENSHOT_WIDTH, SCREENSHOT_HEIGHT);
  art.wait();
  engine.scene().LoadSceneNow(content::StartScene(contentOptions));
  cp::log::Info("start-up: first scene built at {:.0f} ms", MillisecondsSinceStart());

  int code = EXIT_OK;
  if (options.headless) {
    const cp::Tick last = cp::SecondsToTicks(options.seconds.value_or(HEADLESS_TIME_LIMIT));
    do {
      engine.Step();
    } while (engine.clock().Now() < last && !engine.scene().quitRequested());
  } else {
    code = window->Run(engine, options);
  }
  if (screenshot && code == EXIT_OK) {
    if (!screenshot->done()) {
      std::fprintf(stderr, "chainpop: the run ended before --at %.2f; no screenshot\n", options.screenshotAt);
      code = 1;
    } else if (!screenshot->ok()) {
      code = 1;
    }
  }
  if (recorder) {
    if (!recorder->WriteWav(options.recordAudioPath, error)) {
      std::fprintf(stderr, "chainpop: %s\n", error.c_str());
      if (code == EXIT_OK) code = 1;
    }
  }
  if (dumpFile && !dumps.AtEnd(engine, error)) {
    std::fprintf(stderr, "chainpop: %s\n", error.c_str());
    if (code == EXIT_OK) code = 1;
  }
  if (recording || options.replay) {
    const std::string hash = StateHash(engine);
    const std::string levelHash = LevelFileHash(contentOptions.levelsDir, options.level);
    if (recording) {
      Replay r;
      r.build = BuildVersion();
      r.seed = options.seed;
      r.level = options.level;
      r.scene = options.scene;
      r.width = engine.input().screenWidth();
      r.height = engine.input().screenHeight();
      r.levelFileHash = levelHash;
      r.prefs = prefsAtStart;
      r.lastFrame = engine.clock().Now();
      r.inputs = std::move(recording->inputs());
      r.hash = hash;
      if (!SaveReplay(r, options.recordPath, error)) {
        std::fprintf(stderr, "chainpop: %s\n", error.c_str());
        if (code == EXIT_OK) code = 1;
      }
    }
    if (options.replay && !ReplayMatches(*options.replay, engine, hash, levelHash, options.replayPath) && code == EXIT_OK)
      code = 1;
  }
  if (options.report) {
    nlohmann::json report = {{"level", options.level}, {"result", "running"}, {"score", 0},
                             {"stars", 0}, {"time", engine.clock().Time()}, {"endTime", nullptr}};
    nlohmann::json dump = nlohmann::json::object();
    engine.scene().debug().WriteDump(dump);
    if (dump.contains("report")) report.update(dump["report"]);
    if (bot) report["bot"] = BotReport(*bot);
    report["frames"] = nullptr;  // measured only where frames are shown
    if (window) {
      const FrameStats f = window->frames();
      const auto ms = [](double v) { return std::round(v * 100.0) / 100.0; };
      report["frames"] = {{"count", f.count}, {"p50ms", ms(f.p50ms)}, {"p99ms", ms(f.p99ms)}, {"maxms", ms(f.maxms)},
                          {"late", f.late}};
    }
    std::printf("%s\n", report.dump().c_str());
  }
  // The sound device closes before the rest of SDL.
  InstallDevice(device, true);
  cp::audio::SetBackend(nullptr);
  window.reset();
  SDL_Quit();
  return code;
}

}  // namespace chainpop
