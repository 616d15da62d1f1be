// The chain's per-frame cost: one section of 100, 200 or 300 balls rolling on a path of 400
// waypoints, and 300 balls in four sections with gaps that close (joins) and a roll-back.
//
// BM_ChainStep/N times one frame of the chain alone: the controller's pass over its N balls (heads
// move, followers place themselves behind their leaders, shadows go with them), the balls' own
// steps it runs after the pass where the pass left something (the frame loop calls no Update of a
// listed ball), and the pusher's Update, which the frame loop still calls.
// BM_ChainGapped times whole engine frames of the four sections: the rear ones run faster and join
// the ones ahead by contact, and half-way through the chains roll back for a while.
// BM_LevelFrame times a whole engine frame with the 300-ball chain (contacts between the touching
// balls included). All count heap allocations made inside the timed loop ("allocsPerFrame"); where
// the kernel lets a process count its own instructions, "instrPerBall" is the instructions of the
// chain step (BM_ChainStep) or of the whole frame (the others) per ball and frame.
//
// Instructions per frame (the chain step only):
//   valgrind --tool=callgrind --toggle-collect='*ChainFrame*'
//     build/<dir>/bench/chain_bench --benchmark_filter=BM_ChainStep/300
// then divide the collected instructions by the ChainFrame calls (9 runs of 3000 frames) and by
// the balls for the cost per ball. For the chain step within the gapped run's engine frames:
//   valgrind --tool=callgrind --toggle-collect='SphereController::Update()'
//     --toggle-collect='Sphere::Update()' build/<dir>/bench/chain_bench --benchmark_filter=BM_ChainGapped
// and divide by the SphereController::Update calls (Sphere::Update is left with the balls no chain
// lists, none here).
//
// Fitted over 100, 200 and 300 balls (a + b × balls instructions a frame; callgrind counts the same
// every run, so the median of five is any one of them):
//   1,194 + 232.6 × balls  before the shadow went with the chain step
//   1,212 + 226.7 × balls  the chain step places a follower's shadow with it (Sphere::Update then
//                          leaves it)
//     499 + 112.5 × balls  followers placed in runs, each from the one placed before it, on a packed
//                          table of waypoints and segments; the roll kept as the way gone along the
//                          path and turned into a rotation only where the ball is drawn
//     497 + 92.6 × balls   the controller runs its balls' own steps after the pass, only for those
//                          the pass left something to, and the frame loop stops calling a listed
//                          ball's Update (this loop calling each one's went); the place behind walks
//                          back along the table by pointer; the head reuses its way to the waypoint
//                          ahead as the length of its direction
//   (9,761 / 19,026 / 28,290 instructions a frame at 100 / 200 / 300 balls; the step before it
//   counted 11,786 / 23,032 / 34,277 on the same toolchain, 541 + 112.5 × balls)
// Per follower and frame about 89 instructions go to the pass: copying its leader's speed, ease,
// direction and pause (~6), the place behind it (~33: one length, usually one segment back, the
// sums three lanes at once), its shadow and the note that its step is done (~22, most of it the
// check that the shadow is still there and beside it), whether its roll must start again (~10) and
// checking that the next ball still follows it (Moving, linked, under the controller: ~17). About 3
// more go to starting the roll again where it reaches a new segment (once a spacing along the
// path, with the turn so far worked into the rotation) and to taking up the run again after it.
// The float sums of the place are fixed to the bit by the replays; what is left per ball is mostly
// the loads and checks that keep the step right when other code has changed a ball (links, status,
// parents and the shadow are public to the rest of the game), and the stores other code reads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "chain/GameState.h"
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

// Counts the instructions this process runs in user space, where the kernel allows it.
class InstructionCounter {
 public:
  InstructionCounter() {
#if defined(__linux__)
    perf_event_attr attr;
    std::memset(&attr, 0, sizeof attr);
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_HARDWARE;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
#endif
  }
  ~InstructionCounter() {
#if defined(__linux__)
    if (fd_ >= 0) close(fd_);
#endif
  }
  InstructionCounter(const InstructionCounter&) = delete;
  InstructionCounter& operator=(const InstructionCounter&) = delete;
  bool available() const { return fd_ >= 0; }
  // Instructions so far (0 without a counter).
  long long read() const {
    long long v = 0;
#if defined(__linux__)
    if (fd_ >= 0 && ::read(fd_, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) v = 0;
#endif
    return v;
  }

 private:
  int fd_ = -1;
};

// Sets "instrPerBall" from the instructions counted over a run of frames, when there is a counter.
void ReportPerBall(benchmark::State& state, const InstructionCounter& counter, long long instructions, double balls) {
  if (!counter.available() || balls <= 0.0) return;
  state.counters["instrPerBall"] =
      static_cast<double>(instructions) / static_cast<double>(state.iterations()) / balls;
}

// A level scene holding one chain controller with one section of `balls` balls at the level speed,
// its head 165 units into the path.
struct ChainScene {
  cp::Engine engine;
  SphereController* controller = nullptr;

  explicit ChainScene(int balls = BALLS) {
    cp::Scene& s = engine.scene();
    engine.Step();
    content::RegisterChainTemplates(s);
    auto& mu = s.CreateObject("MonoUtils").Add<MonoUtils>();
    mu.trace.clear();  // no trace ball in the way
    auto& paths = s.CreateObject("Paths").Add<Paths>();
    paths.waypoints[0] = bench::Spiral(WAYPOINTS, WAYPOINT_SPACING);  // 400 waypoints, 200 units
    paths.Rebuild();
    SphereController::attacks = Attacks{};
    GameState::Init();
    controller = &s.CreateObject("SphereControllers").Add<SphereController>();
    engine.Step();  // the controller's start

    for (int i = 0; i < balls; ++i) controller->Spawn(i == 0, static_cast<Sphere::Type>(i % 5));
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

// One frame of the chain: the controller's pass with its balls' own steps (the frame loop calls no
// Update of a listed ball), and the one Update the frame loop still calls for them, the pusher's
// (the pace of its animations).
[[gnu::noinline]] void ChainFrame(SphereController& c) {
  c.Update();
  c.spheres.back()->Update();
}

void BM_ChainStep(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  ChainScene scene(balls);
  SphereController& c = *scene.controller;
  InstructionCounter counter;
  const long long before = bench::AllocationCount();
  const long long start = counter.read();
  for (auto _ : state) {
    ChainFrame(c);
    benchmark::ClobberMemory();
  }
  const long long instructions = counter.read() - start;
  const long long allocations = bench::AllocationCount() - before;
  state.counters["balls"] = static_cast<double>(c.spheres.size());
  state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  ReportPerBall(state, counter, instructions, static_cast<double>(c.spheres.size()));
  if (c.spheres.size() != static_cast<std::size_t>(balls) + 1) state.SkipWithError("balls fell into the hole during the run");
}
BENCHMARK(BM_ChainStep)->Arg(100)->Arg(200)->Arg(BALLS)->Iterations(FRAMES)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The section of BALLS balls cut into four with gaps between them; the rear three run faster and
// close up on the section ahead (the contacts join them), and for BACK_FRAMES frames half-way
// through the run the chains roll back.
constexpr int SECTIONS = 4;
constexpr int GAP_FRAMES = 120;     // the front sections run ahead this long before the run
constexpr int BACK_FROM = FRAMES / 2;
constexpr int BACK_FRAMES = 300;

void OpenGaps(ChainScene& scene) {
  SphereController& c = *scene.controller;
  const int per = BALLS / SECTIONS;
  // Cut behind every section but the last, then let every section but the last run ahead.
  for (int k = 1; k < SECTIONS; ++k) c.spheres[static_cast<std::size_t>(k * per - 1)]->OnCut();
  for (int k = 0; k + 1 < SECTIONS; ++k) c.spheres[static_cast<std::size_t>(k * per)]->SetSpeedAtOnce(c.defaultSpeed * 3.0f);
  for (int i = 0; i < GAP_FRAMES; ++i) scene.engine.Step();
  // Every section at the level speed but the rear ones, which run faster to catch up.
  for (int k = 0; k < SECTIONS; ++k) {
    Sphere* head = c.spheres[static_cast<std::size_t>(k * per)];
    head->SetSpeedAtOnce(k == 0 ? c.defaultSpeed : c.defaultSpeed + Sphere::PUSH_SPEED * 0.25f);
  }
}

[[gnu::noinline]] void GappedFrame(cp::Engine& engine) { engine.Step(); }

void BM_ChainGapped(benchmark::State& state) {
  ChainScene scene;
  OpenGaps(scene);
  SphereController& c = *scene.controller;
  InstructionCounter counter;
  const long long before = bench::AllocationCount();
  const long long start = counter.read();
  int frame = 0;
  for (auto _ : state) {
    if (frame == BACK_FROM) GameState::BeginBackwarding();
    if (frame == BACK_FROM + BACK_FRAMES) {
      c.EndBackwarding();
      GameState::EndBackwarding();
    }
    GappedFrame(scene.engine);
    ++frame;
  }
  const long long instructions = counter.read() - start;
  const long long allocations = bench::AllocationCount() - before;
  int heads = 0;
  for (Sphere* b : c.spheres) heads += b->isHeader() ? 1 : 0;
  state.counters["balls"] = static_cast<double>(c.spheres.size());
  state.counters["sectionsAtEnd"] = heads;
  state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  ReportPerBall(state, counter, instructions, static_cast<double>(c.spheres.size()));
  if (c.spheres.size() != BALLS + 1) state.SkipWithError("balls fell into the hole during the run");
}
BENCHMARK(BM_ChainGapped)->Iterations(FRAMES)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame(benchmark::State& state) {
  ChainScene scene;
  InstructionCounter counter;
  const long long before = bench::AllocationCount();
  const long long start = counter.read();
  for (auto _ : state) scene.engine.Step();
  const long long instructions = counter.read() - start;
  const long long allocations = bench::AllocationCount() - before;
  ReportPerBall(state, counter, instructions, static_cast<double>(scene.controller->spheres.size()));
  state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (scene.controller->spheres.size() != BALLS + 1) state.SkipWithError("balls fell into the hole during the run");
}
BENCHMARK(BM_LevelFrame)->Iterations(FRAMES)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
