// The command line, the input script and the dump, driven as the executable drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppHarness.h"
#include "chainpop/lib/App.h"
#include "chainpop/lib/Script.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Camera.h"

namespace {

namespace fs = std::filesystem;

fs::path TempDir() { return apptest::TempDir("chainpop-runner-"); }
using apptest::RunMain;

// One JSON document per line. An unreadable file yields no lines, so callers check the count
// before they index.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(Runner, DumpsAtTheRequestedTimesAndAtTheEnd) {
  const fs::path dir = TempDir();
  const fs::path dump = dir / "out.jsonl";
  // The times are given out of order, yet the lines come in time order. At 60 frames a second, 0.5
  // s is frame 30, 2 s is frame 120 and the end at 3 s is frame 180.
  ASSERT_EQ(RunMain({"--headless", "--seconds", "3", "--dump", dump.string(), "--dump-at", "2,0.5,end",
                 "--data-dir", dir.string()}),
            0);
  const auto lines = ReadLines(dump);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["frame"], 30);
  EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), 0.5);
  EXPECT_EQ(lines[1]["frame"], 120);
  EXPECT_EQ(lines[2]["frame"], 180);
  EXPECT_TRUE(lines[0].contains("scene"));
}

TEST(Runner, BadInputExitsTwo) {
  const fs::path dir = TempDir();
  const fs::path bad = dir / "bad.json";
  // A tap needs two coordinates; this one has a single number.
  std::ofstream(bad) << "[{\"t\": 1, \"tap\": [0]}]";
  // Covers faults of the command line as well as of the files it names: a script that is missing
  // and one that does not parse both exit with 2.
  const std::vector<std::vector<std::string>> cases = {
      {"--no-such-flag"},
      {"--headless", "--seconds", "-1"},
      {"--headless", "--seconds", "1", "--dump", (dir / "x").string(), "--dump-at", "1,soon"},
      {"--headless", "--script", (dir / "missing.json").string()},
      {"--headless", "--script", bad.string()},
      {"--headless", "--level", "0"},
  };
  // The last argument labels a failing case.
  for (const auto& c : cases) EXPECT_EQ(RunMain(c), 2) << c.back();
}

// stderr of `chainpop args...` and its exit code.
std::pair<int, std::string> RunCapturingErrors(const std::vector<std::string>& args) {
  testing::internal::CaptureStderr();
  // The run has its own statement, so it is over before the captured text is collected.
  const int code = RunMain(args);
  return {code, testing::internal::GetCapturedStderr()};
}

TEST(Runner, ValuesOutOfRangeAreRefusedWithWhatIsExpected) {
  const fs::path dir = TempDir();
  const std::string seconds = "expected a number of seconds from 0 to 1000000";
  // Each message is looked for as a part of stderr, so some cases give only its beginning and
  // leave out the value found.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      // nan and huge times once ran no frames (or took the picture at 0 s) and exited 0.
      {{"--seconds", "nan"}, "--seconds: " + seconds + ", found 'nan'"},
      {{"--seconds", "1e308"}, "--seconds: " + seconds},
      {{"--seconds", "inf"}, "--seconds: " + seconds},
      {{"--seconds", "-1"}, "--seconds: " + seconds},
      {{"--screenshot", (dir / "s.png").string(), "--at", "nan"}, "--at: " + seconds},
      {{"--screenshot", (dir / "s.png").string(), "--at", "1e308"}, "--at: " + seconds},
      {{"--dump", (dir / "d.jsonl").string(), "--dump-at", "1e308"}, "--dump-at: '1e308' is not a time in seconds"},
      {{"--level", "0"}, "--level: expected a level number from 1 to 200, found '0'"},
      {{"--level", "-1"}, "--level: expected a level number from 1 to 200"},
      {{"--level", "abc"}, "--level: expected a level number from 1 to 200"},
      {{"--level", "201"}, "--level: expected a level number from 1 to 200"},
      // CLI11 read -1 as 2^64 - 1 and clamped what does not fit.
      {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 18446744073709551615, found '-1'"},
      {{"--seed", "99999999999999999999"}, "--seed: expected a whole number from 0 to 18446744073709551615"},
      {{"--screenshot", "/nonexistent-folder/s.png"}, "/nonexistent-folder/s.png: cannot write the screenshot"},
      {{"--record-audio", "/nonexistent-folder/a.wav"}, "/nonexistent-folder/a.wav: cannot write the audio recording"},
  };
  for (const auto& c : cases) {
    // The shared arguments come first and the case's own follow, so every case runs without a
    // window and in the test's data folder.
    std::vector<std::string> args = {"--headless", "--data-dir", dir.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto [code, err] = RunCapturingErrors(args);
    // args[1] is the value of the case's first option, which serves as its label.
    EXPECT_EQ(code, 2) << c.args[1];
    EXPECT_NE(err.find(c.message), std::string::npos) << c.args[1] << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  // The upper limits belong to the accepted range: 18446744073709551615 is 2^64 - 1, the largest
  // seed. Zero seconds is accepted too.
  EXPECT_TRUE(RunMain({"--headless", "--seed", "18446744073709551615", "--seconds", "0", "--data-dir", dir.string()}) == 0);
}

TEST(Runner, ADumpThatCannotBeWrittenFailsTheRun) {
  // /dev/full can be opened but fails writes with "no space left", so the fault appears only once
  // the dump is written. It is a Linux device, hence the skip elsewhere. The arguments were valid,
  // so the exit code is 1 and not 2.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const auto [code, err] =
      RunCapturingErrors({"--headless", "--seconds", "0.5", "--dump", "/dev/full", "--data-dir", TempDir().string()});
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("/dev/full: cannot write the dump file (No space left on device)"), std::string::npos) << err;
}

TEST(Runner, TheReportSaysWhenTheLevelEnded) {
  const fs::path dir = TempDir();
  const fs::path script = dir / "lose.json";
  std::ofstream(script) << R"([{"t": 45, "click": "VideoBackGiveUp"}])";
  // Runs level 1 for the given time and parses all of stdout as one JSON document, so anything
  // else printed there would fail the test. The check inside is an EXPECT because ASSERT can't be
  // used in a function that returns a value.
  const auto report = [&](const char* seconds) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunMain({"--headless", "--level", "1", "--seconds", seconds, "--script", script.string(), "--report",
                       "--data-dir", dir.string()}),
              0);
    return nlohmann::json::parse(testing::internal::GetCapturedStdout());
  };
  // This run stops at 1 s, long before the scripted click at 45, so the level has no end time and
  // the report holds null.
  const nlohmann::json running = report("1");
  EXPECT_EQ(running["result"], "running");
  EXPECT_TRUE(running["endTime"].is_null());
  // The click at 45 s ends the level and the run goes on to 46. The two times differ so that the
  // moment of losing can't be confused with the end of the run.
  const nlohmann::json lost = report("46");
  EXPECT_EQ(lost["result"], "lost");
  EXPECT_DOUBLE_EQ(lost["time"].get<double>(), 46.0);
  EXPECT_DOUBLE_EQ(lost["endTime"].get<double>(), 45.0);
}

TEST(Script, TheBackgroundEventTakesTrueOrFalse) {
  EXPECT_EQ(chainpop::ParseScript(R"([{"t": 1, "background": true}, {"t": 2, "background": false}])", "s.json").size(), 2u);
  try {
    // The number 1 is refused: only the JSON literals true and false count, with no conversion
    // from numbers.
    chainpop::ParseScript(R"([{"t": 1, "background": 1}])", "s.json");
    ADD_FAILURE() << "accepted";
  } catch (const chainpop::ScriptError& e) {
    // The message is compared in full: file, event index counted from 0, what was expected and
    // what was found.
    EXPECT_STREQ(e.what(), "s.json: event 0: 'background' expects true or false, found 1");
  }
}

TEST(Script, MalformedScriptsNameTheEventAndWhatWasExpected) {
  // Cases go from the outside in: the text as JSON, the top-level array, the single event, its
  // time, and then the value of each kind of event. The last one has two events under one 't',
  // which is refused even though each would be valid alone.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"{", "not valid JSON"},
      {"{}", "expected a JSON array"},
      {"[1]", "event 0: expected an object"},
      {"[{\"down\": [0, 0]}]", "event 0: 't' must be a time"},
      {"[{\"t\": 2, \"up\": true}, {\"t\": 1, \"up\": true}]", "event 1: events must be in time order"},
      {"[{\"t\": 1, \"jump\": 1}]", "unknown event 'jump'"},
      {"[{\"t\": 1, \"key\": \"F13\"}]", "'key' must name a key"},
      {"[{\"t\": 1, \"hold\": [\"Sphere1\"]}]", "'hold' expects [current, next]"},
      {"[{\"t\": 1, \"booster\": \"one\"}]", "'booster' expects a booster id"},
      {"[{\"t\": 1, \"scroll\": \"up\"}]", "'scroll' expects a distance in virtual pixels"},
      {"[{\"t\": 1, \"tap\": [0, 0], \"up\": true}]", "exactly one event"},
  };
  for (const auto& c : cases) {
    try {
      chainpop::ParseScript(c.text, "s.json");
      // Reached only when the parser throws nothing. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << c.text;
    } catch (const chainpop::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // Every message has to begin with the name passed to ParseScript, so the player of a script
      // knows which file to open.
      EXPECT_EQ(std::string(e.what()).rfind("s.json: ", 0), 0u) << e.what();
    }
  }
}

TEST(Script, PointerEventsTravelThroughTheCameraAndHooksReachTheirSystem) {
  // A bare engine with one camera is enough here; no game scene is loaded.
  cp::Engine engine;
  cp::Object& cam = engine.scene().CreateObject("cam");
  cam.SetTag("MainCamera");
  auto& camera = cam.Add<cp::Camera>();
  std::string held;
  // Stands in for the game's own handler of "hold" and records the two names, which shows that the
  // event's JSON value arrives unchanged.
  engine.scene().debug().AddScriptHandler("hold", [&](const nlohmann::json& v, std::string&) {
    held = v[0].get<std::string>() + "," + v[1].get<std::string>();
    return true;
  });
  // Positions are in world units. Two events share 0.5 s and two share 1 s: equal times are in
  // order, and both events of a pair must be delivered.
  chainpop::ScriptInput script(chainpop::ParseScript(
      R"([{"t": 0, "down": [1.8, -3.2]}, {"t": 0.5, "up": true}, {"t": 0.5, "hold": ["Sphere1", "Bomb"]},
          {"t": 1, "tap": [0, 0]}, {"t": 1, "key": "Escape"}])",
      "s.json"));
  engine.SetInputSource(&script);
  // The first step takes the event at time 0. The engine holds the pointer in screen coordinates,
  // so converting it back through the camera must give 1.8 and -3.2 again; the tolerance covers
  // float rounding.
  engine.Step();
  const cp::Vec3 world = camera.ScreenToWorld(engine.input().pointerPosition());
  EXPECT_NEAR(world.x, 1.8f, 1e-4f);
  EXPECT_NEAR(world.y, -3.2f, 1e-4f);
  EXPECT_TRUE(engine.input().pointerPressed());
  EXPECT_TRUE(engine.input().pointerHeld());
  // Pressed and released last for one frame only, so the checks come right after the frame that
  // delivers the event.
  engine.RunUntil(0.5);
  EXPECT_TRUE(engine.input().pointerReleased());
  EXPECT_EQ(held, "Sphere1,Bomb");
  engine.RunUntil(1.0);
  EXPECT_TRUE(engine.input().pointerPressed());
  EXPECT_TRUE(engine.input().backPressed());
  // One more frame is needed: the script counts as finished once the tap has been lifted, and the
  // back key is no longer reported as pressed.
  engine.Step();
  EXPECT_TRUE(engine.input().pointerReleased());  // a tap lifts the next frame
  EXPECT_FALSE(engine.input().backPressed());
  EXPECT_TRUE(script.finished());
}

}  // namespace
