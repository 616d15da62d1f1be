// Enemies at scale: whole frames of a level scene with 50 shooting enemies, 200 enemy shots in the
// air and a 200-ball chain. Shots that land are replaced between frames (outside the timing), so
// that every timed frame carries at least 200. Counters: the enemies, shots and chain balls of the
// last frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "content/Content.h"
#include "content/LevelScene.h"
#include "content/levels/LevelObjects.h"
#include "enemies/Enemy.h"
#include "enemies/Projectiles.h"
#include "level/MainController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

#include "BenchSupport.h"

namespace {

constexpr int ENEMIES = 50;
constexpr int SHOTS = 200;
constexpr int BALLS = 200;

// A serpentine path of 16 lanes, wider than the board (about 200 units: room for the whole chain
// to roll in and on).
nlohmann::json Level() {
  nlohmann::json nodes = nlohmann::json::array();
  for (int lane = 0; lane < 16; ++lane) {
    const double y = 5.4 - lane * 0.56;
    const bool right = lane % 2 == 0;
    nodes.push_back({right ? -6.0 : 6.0, y});
    nodes.push_back({right ? 6.0 : -6.0, y});
  }
  std::string balls;
  for (int i = 0; i < BALLS; ++i) balls += (i ? " " : "") + std::to_string(1 + i % 3 + (i / 3) % 2);
  nlohmann::json objects = nlohmann::json::array();
  const char* kinds[] = {"Ban1", "BanSkull", "BanOGIua", "SpriteBan", "QuaySung"};
  for (int i = 0; i < ENEMIES; ++i) {
    const std::string kind = kinds[i % 5];
    nlohmann::json o = {{"template", kind}, {"position", {-2.8 + (i % 10) * 0.62, 5.0 - (i / 10) * 1.8}}};
    if (kind == "QuaySung") o["settings"] = {{"touchPoint", {0.0, 0.0}}, {"trigger", {-2.0, 5.4}}, {"speed", 4.0}};
    else if (kind != "SpriteBan" && kind != "BanOGIua") o["settings"] = {{"distance", 1.0}};
    objects.push_back(o);
  }
  // The middle shooters' pause comes from the appearing obstacles, kept off the board here.
  objects.push_back({{"template", "ConChanHienRa"},
                     {"settings", {{"ThoiGianHien", 1000}, {"distance", 1.0}, {"vitri", {{-3, -6}, {0, -6}, {3, -6}}}}}});
  return {{"speed", 3.0}, {"numPaths", 1}, {"colorball", 4}, {"attacks", {{{"listBalls", balls}}}},
          {"shooterType", "Rotate"}, {"cannonPosition", {0, -4.8, 0}}, {"score", 10000000},
          {"paths", {{{"nodes", nodes}}}}, {"quad", {{"backdrop", "Meadow"}, {"objects", objects}}}};
}

void BM_EnemyFrame(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("enemy-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Level_1.json") << Level().dump();
  cp::Engine engine;
  content::ContentOptions options;
  options.assetsDir = CHAINPOP_ASSETS_DIR;
  options.levelsDir = dir.string();
  options.dataDir = dir.string();
  options.level = 1;
  options.headless = true;
  content::RegisterScenes(engine.scene(), options);
  engine.Step();
  cp::Scene& s = engine.scene();
  s.LoadSceneNow(content::LEVEL_SCENE);
  content::RegisterEnemyTemplates(s);
  engine.RunUntil(40.0);  // the whole chain rolls in (104 units at 3 units/s)
  const char* shotKinds[] = {"Ball", "Ball1", "BallLaser", "BallSkullPhai", "BallBossKunai", "MoveDown", "MoveNgang"};
  int next = 0;
  auto topUp = [&] {
    int live = static_cast<int>(s.FindAll<EnemyShot>().size());
    for (; live < SHOTS; ++live, ++next) {
      const float x = -2.8f + static_cast<float>(next % 29) * 0.2f;
      const float y = 3.5f - static_cast<float>(next % 13) * 0.25f;
      s.Instantiate(content::ShotTemplate(shotKinds[next % 7]), cp::Vec3(x, y, -2.0f), cp::Quat(1, 0, 0, 0));
    }
  };
  for (auto _ : state) {
    state.PauseTiming();
    topUp();
    state.ResumeTiming();
    engine.Step();
  }
  state.counters["enemies"] = static_cast<double>(s.FindAll<Enemy>().size());
  state.counters["shots"] = static_cast<double>(s.FindAll<EnemyShot>().size());
  std::size_t balls = 0;
  if (MainController::instance)
    for (const auto* c : MainController::instance->sphereControllers) balls += c->spheres.size();
  state.counters["chainBalls"] = static_cast<double>(balls);
  std::size_t moving = 0;
  for (const Sphere* b : s.FindAll<Sphere>()) moving += b->status == Sphere::Status::Moving;
  state.counters["movingBalls"] = static_cast<double>(moving);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EnemyFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
