#pragma once
// A level on the real engine, headless, built from an Attacks record and straight fixture paths
// (straight paths put every waypoint and ball spacing on the x axis).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain/Attacks.h"
#include "chain/GameState.h"
#include "chain/Paths.h"
#include "chain/SphereController.h"
#include "content/ChainTemplates.h"
#include "level/MainController.h"
#include "level/MonoUtils.h"
#include "platform/scene/Engine.h"
#include "shell/Sound.h"

namespace chaintest {

// Control points (0, y) to (length, y): Catmull–Rom keeps a straight, evenly spaced line straight,
// so the waypoints are x = length / 20, 2 × length / 20, …, length.
inline std::vector<cp::Vec3> Straight(float length, float y = 0.0f) { return {{0.0f, y, 0.0f}, {length, y, 0.0f}}; }

inline Attack Listed(const std::string& balls, float delay = 0.0f) {
  Attack a;
  a.listBalls = balls;
  a.delay = delay;
  return a;
}

inline Attack Random(int from, int to) {
  Attack a;
  a.ballFrom = from;
  a.ballTo = to;
  return a;
}

class ChainLevel {
 public:
  explicit ChainLevel(std::uint64_t seed = 1) : engine(seed) {
    engine.Step();
    content::RegisterChainTemplates(scene());
  }

  cp::Scene& scene() { return engine.scene(); }

  // Loads a level scene with these waves and paths; the chain controllers appear at the next frame.
  void Build(Attacks attacks, std::vector<std::vector<cp::Vec3>> paths = {Straight(10.0f)}) {
    Paths::RegisterTemplate(scene(), "FixturePaths", std::move(paths));
    attacks.paths = "FixturePaths";
    if (!Sound::instance) {
      cp::Object& sound = scene().CreateObject("Sound");
      sound.DontDestroyOnLoad();
      sound.Add<Sound>();
    }
    scene().RegisterScene(LEVEL, "FixtureLevel", [this, attacks](cp::Scene& s) {
      s.CreateObject("MonoUtils").Add<MonoUtils>();
      auto& holder = s.CreateObject("SphereControllers");
      main = &s.CreateObject("MainController").Add<MainController>();
      main->sphereControllersObject = &holder;
      main->attacks = attacks;
      main->level = 1;
    });
    scene().LoadSceneNow(LEVEL);
  }
  // Leaves the level for a fresh copy of it, as a replay does.
  void Reload() { scene().LoadSceneNow(LEVEL); }

  static constexpr int LEVEL = 7;

  SphereController& controller(int i = 0) { return *main->sphereControllers.at(static_cast<std::size_t>(i)); }

  void RunFor(double seconds) { engine.RunUntil(engine.clock().Time() + seconds); }
  template <typename F>
  bool RunUntil(F condition, double maxSeconds) { return engine.RunUntil(condition, maxSeconds); }

  std::vector<Sphere::Type> Types(int path = 0) {
    std::vector<Sphere::Type> out;
    for (const Sphere* b : controller(path).spheres) out.push_back(b->type);
    return out;
  }

  cp::Engine engine;
  MainController* main = nullptr;
};

}  // namespace chaintest
