// The command line, the input script and the dump, driven as the executable drives them.
#include <gtest/gtest.h>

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

std::vector<nlohmann::json> ReadLines(const fs::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(Runner, DumpsAtTheRequestedTimesAndAtTheEnd) {
  const fs::path dir = TempDir();
  const fs::path dump = dir / "out.jsonl";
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
  std::ofstream(bad) << "[{\"t\": 1, \"tap\": [0]}]";
  const std::vector<std::vector<std::string>> cases = {
      {"--no-such-flag"},
      {"--headless", "--seconds", "-1"},
      {"--headless", "--seconds", "1", "--dump", (dir / "x").string(), "--dump-at", "1,soon"},
      {"--headless", "--script", (dir / "missing.json").string()},
      {"--headless", "--script", bad.string()},
      {"--headless", "--level", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunMain(c), 2) << c.back();
}

TEST(Script, MalformedScriptsNameTheEventAndWhatWasExpected) {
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
      {"[{\"t\": 1, \"tap\": [0, 0], \"up\": true}]", "exactly one event"},
  };
  for (const auto& c : cases) {
    try {
      chainpop::ParseScript(c.text, "s.json");
      ADD_FAILURE() << c.text;
    } catch (const chainpop::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("s.json: ", 0), 0u) << e.what();
    }
  }
}

TEST(Script, PointerEventsTravelThroughTheCameraAndHooksReachTheirSystem) {
  cp::Engine engine;
  cp::Object& cam = engine.scene().CreateObject("cam");
  cam.SetTag("MainCamera");
  auto& camera = cam.Add<cp::Camera>();
  std::string held;
  engine.scene().debug().AddScriptHandler("hold", [&](const nlohmann::json& v, std::string&) {
    held = v[0].get<std::string>() + "," + v[1].get<std::string>();
    return true;
  });
  chainpop::ScriptInput script(chainpop::ParseScript(
      R"([{"t": 0, "down": [1.8, -3.2]}, {"t": 0.5, "up": true}, {"t": 0.5, "hold": ["Sphere1", "Bomb"]},
          {"t": 1, "tap": [0, 0]}, {"t": 1, "key": "Escape"}])",
      "s.json"));
  engine.SetInputSource(&script);
  engine.Step();
  const cp::Vec3 world = camera.ScreenToWorld(engine.input().pointerPosition());
  EXPECT_NEAR(world.x, 1.8f, 1e-4f);
  EXPECT_NEAR(world.y, -3.2f, 1e-4f);
  EXPECT_TRUE(engine.input().pointerPressed());
  EXPECT_TRUE(engine.input().pointerHeld());
  engine.RunUntil(0.5);
  EXPECT_TRUE(engine.input().pointerReleased());
  EXPECT_EQ(held, "Sphere1,Bomb");
  engine.RunUntil(1.0);
  EXPECT_TRUE(engine.input().pointerPressed());
  EXPECT_TRUE(engine.input().backPressed());
  engine.Step();
  EXPECT_TRUE(engine.input().pointerReleased());  // a tap lifts the next frame
  EXPECT_FALSE(engine.input().backPressed());
  EXPECT_TRUE(script.finished());
}

}  // namespace
