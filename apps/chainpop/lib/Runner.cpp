#include "chainpop/lib/Runner.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "chainpop/lib/Script.h"
#include "chainpop/lib/Window.h"
#include "content/Content.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Engine.h"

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

// Writes the requested dump lines at the end of frames.
class DumpWriter {
 public:
  DumpWriter(const RunOptions& options, std::ofstream& out) : options_(options), out_(out) {}
  void AtFrameEnd(cp::Engine& engine) {
    const double now = engine.clock().Time() + 1e-9;
    while (next_ < options_.dumpAt.size() && options_.dumpAt[next_] <= now) {
      out_ << DumpLine(engine) << '\n';
      ++next_;
    }
  }
  void AtEnd(cp::Engine& engine) {
    if (options_.dumpAtEnd) out_ << DumpLine(engine) << '\n';
    out_.flush();
  }

 private:
  const RunOptions& options_;
  std::ofstream& out_;
  std::size_t next_ = 0;
};

content::ContentOptions ContentOptionsFor(const RunOptions& o) {
  content::ContentOptions c;
  c.assetsDir = o.assetsDir;
  c.levelsDir = o.levelsDir.empty() ? o.assetsDir + "/levels" : o.levelsDir;
  c.dataDir = o.dataDir;
  c.level = o.level;
  c.headless = o.headless;
  return c;
}

}  // namespace

int RunGame(const RunOptions& options) {
  const content::ContentOptions contentOptions = ContentOptionsFor(options);
  if (auto problem = content::CheckStart(contentOptions)) {
    std::fprintf(stderr, "chainpop: %s\n", problem->c_str());
    return EXIT_BAD_INPUT;
  }

  std::unique_ptr<ScriptInput> script;
  if (!options.scriptPath.empty()) {
    try {
      script = std::make_unique<ScriptInput>(LoadScript(options.scriptPath));
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "chainpop: %s\n", e.what());
      return EXIT_BAD_INPUT;
    }
  }
  std::ofstream dumpFile;
  if (!options.dumpPath.empty()) {
    dumpFile.open(options.dumpPath, std::ios::trunc);
    if (!dumpFile) {
      std::fprintf(stderr, "chainpop: %s: cannot write the dump file\n", options.dumpPath.c_str());
      return EXIT_BAD_INPUT;
    }
  }

  cp::Engine engine(options.seed);
  content::RegisterScenes(engine.scene(), contentOptions);
  if (script) engine.SetInputSource(script.get());
  DumpWriter dumps(options, dumpFile);
  if (dumpFile.is_open()) engine.OnFrameEnd([&dumps](cp::Engine& e) { dumps.AtFrameEnd(e); });
  engine.scene().LoadSceneNow(content::StartScene(contentOptions));

  int code = EXIT_OK;
  if (options.headless) {
    const cp::Tick last = cp::SecondsToTicks(options.seconds.value_or(HEADLESS_TIME_LIMIT));
    do {
      engine.Step();
    } while (engine.clock().Now() < last && !engine.scene().quitRequested());
  } else {
    code = RunWindowed(engine, options);
  }
  if (dumpFile.is_open()) dumps.AtEnd(engine);
  if (options.report) {
    nlohmann::json report = {{"level", options.level}, {"result", "running"}, {"score", 0},
                             {"stars", 0}, {"time", engine.clock().Time()}};
    nlohmann::json dump = nlohmann::json::object();
    engine.scene().debug().WriteDump(dump);
    if (dump.contains("report")) report.update(dump["report"]);
    std::printf("%s\n", report.dump().c_str());
  }
  return code;
}

}  // namespace chainpop
