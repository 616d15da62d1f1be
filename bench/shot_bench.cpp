// The cost of a shot's worst moment: a ball fired into a 300-ball chain that sets off a chain
// reaction of five explosions (the shot's run, then four roll-backs that each meet a run), set
// against a steady frame of the same level with its cannon idle.
//
// BM_SteadyFrame times whole engine frames of the level: 300 balls rolling as one section, the
// cannon holding two balls, the play-area volume. It counts heap allocations in the timed loop
// ("allocsPerFrame"): the steady state makes none (the contact grid grows once while the chain
// rolls into new cells: 2 allocations in 3000 frames).
// BM_ChainReactionWorstFrame replays the shot from the moment it leaves until the reaction is
// over and reports, per replay, the slowest frame ("manual time"); its median over the
// repetitions is the figure to hold against the steady frame. "explosions" must read 5.
//
// Instructions (callgrind), per steady frame and per frame in which a run explodes:
//   valgrind --tool=callgrind --toggle-collect='SteadyFrame(*'
//     build/<dir>/bench/shot_bench --benchmark_filter=BM_SteadyFrame
//   valgrind --tool=callgrind --toggle-collect='ExplosionFrame(*'
//     build/<dir>/bench/shot_bench --benchmark_filter=BM_ChainReactionWorstFrame
// then divide the collected instructions by the calls of that function. The pattern must start
// at the name: '*SteadyFrame*' also matches BM_SteadyFrame, whose toggle cancels the frame's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "chain/Bound.h"
#include "chain/GameState.h"
#include "chain/Paths.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "content/ChainTemplates.h"
#include "level/MonoUtils.h"
#include "level/ScoreNumber.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shooter/BallShooter.h"

#include "BenchSupport.h"

namespace {

using T = Sphere::Type;

constexpr int BALLS = 300;
constexpr int WAYPOINTS = 400;
constexpr float WAYPOINT_SPACING = 0.5f;
constexpr int STEADY_FRAMES = 3000;
// The shot's run sits this far behind the head, on the outermost turn of the spiral.
constexpr int TARGET = 20;

// The colours front to back. Around TARGET: … 4 3 2 1 0 0 [5 5] 0 1 1 2 2 3 3 …, so that a 5 fired
// into the pair explodes it and each roll-back meets a run of three. Elsewhere 4 and 5 alternate
// with other colours so that no run of three forms.
std::vector<T> Colours() {
  std::vector<T> c(BALLS);
  for (int i = 0; i < BALLS; ++i) c[static_cast<std::size_t>(i)] = static_cast<T>(i % 2 == 0 ? 4 : 5);
  const int pattern[] = {4, 3, 2, 1, 0, 0, 5, 5, 0, 1, 1, 2, 2, 3, 3, 4};
  const int start = TARGET - 6;
  for (int k = 0; k < 16; ++k) c[static_cast<std::size_t>(start + k)] = static_cast<T>(pattern[k]);
  return c;
}

// A level scene: one chain controller with one section of 300 balls at the level speed (its head
// 165 units into the path), the cannon with its places full and free to fire, the play area and
// the score.
struct ShotScene {
  cp::Engine engine;
  SphereController* controller = nullptr;
  BallShooter* shooter = nullptr;

  ShotScene() {
    cp::Scene& s = engine.scene();
    engine.Step();
    content::RegisterChainTemplates(s);
    auto& mu = s.CreateObject("MonoUtils").Add<MonoUtils>();
    mu.trace.clear();  // no trace ball in the way
    s.CreateObject("ScoreNumber").Add<ScoreNumber>();
    cp::Object& camera = s.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.Add<cp::Camera>();
    auto& paths = s.CreateObject("Paths").Add<Paths>();
    paths.waypoints[0] = bench::Spiral(WAYPOINTS, WAYPOINT_SPACING);  // 400 waypoints, 200 units
    paths.Rebuild();
    s.CreateObject("Bound").Add<Bound>().margin = 10.0f;  // the whole spiral inside
    cp::Object& cannon = BallShooter::BuildCannon(s, {0.0f, -9.0f, 0.0f}, nullptr);
    shooter = cannon.GetInChildren<BallShooter>();
    SphereController::attacks = Attacks{};
    GameState::Init();
    controller = &s.CreateObject("SphereControllers").Add<SphereController>();
    engine.Step();  // the controller's and the cannon's start

    const std::vector<T> colours = Colours();
    for (int i = 0; i < BALLS; ++i) controller->Spawn(i == 0, colours[static_cast<std::size_t>(i)]);
    controller->Spawn(false, T::Pusher);
    controller->endSlowDownTime = 0.0;  // no entry ease: the section rolls at the level speed
    Sphere* head = controller->spheres.front();
    const int at = 330;
    head->pathIndex = at;
    head->SetPosition(paths.waypoints[0][at]);
    controller->Update();  // every follower takes its place behind its leader
    // Past the places' first fill; the start block lifted.
    engine.RunUntil(engine.clock().Time() + 1.5);
    shooter->canShoot = true;
  }

  int score() const { return ScoreNumber::instance->Number(); }
};

// Kept apart (no inlining, no merging of the identical bodies) so that callgrind can count them.
[[gnu::noipa]] void SteadyFrame(cp::Engine& e) { e.Step(); }
[[gnu::noipa]] void ExplosionFrame(cp::Engine& e) { e.Step(); }
[[gnu::noipa]] void ReactionFrame(cp::Engine& e) { e.Step(); }

void BM_SteadyFrame(benchmark::State& state) {
  ShotScene scene;
  const long long before = bench::AllocationCount();
  for (auto _ : state) SteadyFrame(scene.engine);
  const long long allocations = bench::AllocationCount() - before;
  state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (scene.controller->spheres.size() != BALLS + 1) state.SkipWithError("balls fell into the hole during the run");
}
BENCHMARK(BM_SteadyFrame)->Iterations(STEADY_FRAMES)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The frames of one reaction in which a run explodes (the same in every replay: the engine is
// deterministic), found by a first replay.
std::vector<int> g_explosionFrames;

void BM_ChainReactionWorstFrame(benchmark::State& state) {
  int explosions = 0, frames = 0;
  for (auto _ : state) {
    ShotScene scene;
    // A 5 fired from outside the outermost turn at the back half of the pair's rear ball.
    const cp::Vec3 target = scene.controller->spheres[TARGET + 1]->position();
    const cp::Vec3 out = glm::normalize(cp::Vec3(target.x, target.y, 0.0f));
    scene.shooter->Hold(T::Sphere6, std::nullopt);
    scene.shooter->cannonRoot().SetPosition(target + out * 2.0f);
    scene.shooter->Shoot(target);
    double worst = 0.0;
    int last = scene.score(), seen = 0;
    const bool findFrames = g_explosionFrames.empty();
    for (int f = 0; f < 600 && seen < 5; ++f) {
      const bool marked = std::find(g_explosionFrames.begin(), g_explosionFrames.end(), f) != g_explosionFrames.end();
      const auto t0 = std::chrono::steady_clock::now();
      if (marked) ExplosionFrame(scene.engine);
      else ReactionFrame(scene.engine);
      const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      worst = std::max(worst, dt);
      if (scene.score() != last) {
        ++seen;
        last = scene.score();
        if (findFrames) g_explosionFrames.push_back(f);
      }
      frames = f + 1;
    }
    explosions = seen;
    state.SetIterationTime(worst);
    if (scene.score() != 5 * 156) state.SkipWithError("the reaction did not run its five explosions");
  }
  state.counters["explosions"] = explosions;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_ChainReactionWorstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
