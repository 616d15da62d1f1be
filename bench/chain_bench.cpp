// The chain's per-frame cost: 300 balls rolling as one section on a path of 400 waypoints.
//
// BM_ChainStep times one frame of the chain alone: the controller's pass over its balls (heads
// move, followers place themselves behind their leaders) and every ball's own step (shadows).
// BM_LevelFrame times a whole engine frame with the same chain (contacts between the 300 touching
// balls included). Both count heap allocations made inside the timed loop ("allocsPerFrame").
//
// Instructions per frame (the chain step only):
//   valgrind --tool=callgrind --toggle-collect='*ChainFrame*'
//     build/<dir>/bench/chain_bench --benchmark_filter=BM_ChainStep
// then divide the collected instructions by the ChainFrame calls (9 runs of 3000 frames).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "chain/Paths.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "content/ChainTemplates.h"
#include "level/MonoUtils.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

#include "BenchSupport.h"

namespace {

constexpr int BALLS = 300;
constexpr int WAYPOINTS = 400;
constexpr float WAYPOINT_SPACING = 0.5f;  // as on the shipped levels
// Frames per run after the warm-up: the head rolls (240 + 3000) / 60 × 0.5 = 27 units and stays
// short of the hole.
constexpr int FRAMES = 3000;
constexpr int WARM_UP_FRAMES = 240;

// A level scene holding one chain controller with one section of 300 balls at the level speed,
// its head 165 units into the path.
struct ChainScene {
  cp::Engine engine;
  SphereController* controller = nullptr;

  ChainScene() {
    cp::Scene& s = engine.scene();
    engine.Step();
    content::RegisterChainTemplates(s);
    auto& mu = s.CreateObject("MonoUtils").Add<MonoUtils>();
    mu.trace.clear();  // no trace ball in the way
    auto& paths = s.CreateObject("Paths").Add<Paths>();
    paths.waypoints[0] = bench::Spiral(WAYPOINTS, WAYPOINT_SPACING);  // 400 waypoints, 200 units
    paths.Rebuild();
    SphereController::attacks = Attacks{};
    controller = &s.CreateObject("SphereControllers").Add<SphereController>();
    engine.Step();  // the controller's start

    for (int i = 0; i < BALLS; ++i) controller->Spawn(i == 0, static_cast<Sphere::Type>(i % 5));
    controller->Spawn(false, Sphere::Type::Pusher);
    controller->endSlowDownTime = 0.0;  // no entry ease: the section rolls at the level speed
    Sphere* head = controller->spheres.front();
    const int at = 330;
    head->pathIndex = at;
    head->SetPosition(paths.waypoints[0][at]);
    controller->Update();  // every follower takes its place behind its leader
    // The balls' start (speeds, shadows), and the controller's schedule past its first waits.
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.Step();
  }
};

// One frame of the chain: the controller's pass, then every ball's own step.
[[gnu::noinline]] void ChainFrame(SphereController& c) {
  c.Update();
  for (std::size_t i = 0; i < c.spheres.size(); ++i) c.spheres[i]->Update();
}

void BM_ChainStep(benchmark::State& state) {
  ChainScene scene;
  SphereController& c = *scene.controller;
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    ChainFrame(c);
    benchmark::ClobberMemory();
  }
  const long long allocations = bench::AllocationCount() - before;
  state.counters["balls"] = static_cast<double>(c.spheres.size());
  state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (c.spheres.size() != BALLS + 1) state.SkipWithError("balls fell into the hole during the run");
}
BENCHMARK(BM_ChainStep)->Iterations(FRAMES)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame(benchmark::State& state) {
  ChainScene scene;
  const long long before = bench::AllocationCount();
  for (auto _ : state) scene.engine.Step();
  const long long allocations = bench::AllocationCount() - before;
  state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (scene.controller->spheres.size() != BALLS + 1) state.SkipWithError("balls fell into the hole during the run");
}
BENCHMARK(BM_LevelFrame)->Iterations(FRAMES)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
