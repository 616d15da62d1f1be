// The engine's per-frame costs: an empty frame, the contact pass with 500 trigger volumes and with
// a level's 100-ball chain, and a frame with 1,000 waiting routines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/physics/ContactSystem.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Engine.h"

namespace {

void BM_EmptyFrame(benchmark::State& state) {
  cp::Engine engine;
  for (auto _ : state) engine.Step();
}
BENCHMARK(BM_EmptyFrame);

// 500 ball volumes drifting a little each frame. Layout 0: one long serpentine chain of touching
// balls. Layout 1: the whole screen packed with touching rows, the densest the play area holds.
void BM_ContactPass500(benchmark::State& state) {
  cp::Engine engine;
  std::vector<cp::Object*> balls;
  for (int i = 0; i < 500; ++i) {
    cp::Object& o = engine.scene().CreateObject("ball");
    if (state.range(0) == 0) {
      // A serpentine chain: rows of 13 touching balls, 0.7 apart, turning at the screen's sides.
      const int row = i / 13, col = row % 2 == 0 ? i % 13 : 12 - i % 13;
      o.SetPosition({-3.12f + 0.52f * static_cast<float>(col), -6.0f + 0.7f * static_cast<float>(row), 0.0f});
    } else {
      const int row = i / 14, col = i % 14;
      o.SetPosition({-3.4f + 0.52f * static_cast<float>(col), -6.0f + 0.34f * static_cast<float>(row), 0.0f});
    }
    cp::TriggerVolume::AddSphere(o, 0.26f);
    balls.push_back(&o);
  }
  engine.Step();
  float phase = 0.0f;
  for (auto _ : state) {
    state.PauseTiming();
    phase += 0.01f;
    for (std::size_t i = 0; i < balls.size(); ++i) {
      cp::Vec3 p = balls[i]->position();
      p.x += 0.004f * std::sin(phase + static_cast<float>(i));
      balls[i]->SetPosition(p);
    }
    state.ResumeTiming();
    engine.scene().contacts().Step();
  }
  state.counters["contacts"] = static_cast<double>(engine.scene().contacts().contactCount());
}
BENCHMARK(BM_ContactPass500)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A level's contact pass: a chain of 100 touching balls under one parent (as the chain holds
// them) rolling along a serpentine, the cannon, and the screen's bounds box over all of them.
void BM_ContactPassLevel(benchmark::State& state) {
  cp::Engine engine;
  cp::Object& bounds = engine.scene().CreateObject("bounds");
  cp::TriggerVolume::AddBox(bounds, {3.6f, 6.4f, 1.0f});
  cp::Object& cannon = engine.scene().CreateObject("cannon");
  cannon.SetPosition({0.0f, -4.6f, 0.0f});
  cp::TriggerVolume::AddSphere(cannon, 0.45f);
  cp::Object& chain = engine.scene().CreateObject("chain");
  std::vector<cp::Object*> balls;
  for (int i = 0; i < 100; ++i) {
    cp::Object& o = engine.scene().CreateObject("ball", &chain);
    // A hair over the chain's spacing, so that rounding in the placing below never parts two.
    cp::TriggerVolume::AddSphere(o, 0.2601f);
    balls.push_back(&o);
  }
  // Rows of 12 balls 1.1 apart, each ball 0.52 behind the one before along the trail.
  auto place = [&](float along) {
    for (std::size_t i = 0; i < balls.size(); ++i) {
      const float s = along - 0.52f * static_cast<float>(i);
      const int row = static_cast<int>(std::floor(s / 6.24f));
      const float t = s - 6.24f * static_cast<float>(row);
      const float x = row % 2 == 0 ? -3.0f + t : 3.24f - t;
      balls[i]->SetLocalPosition({x, 4.6f - 1.1f * static_cast<float>(row), 0.0f});
    }
  };
  place(52.0f);
  engine.Step();
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Ten seconds of rolling, over and over (the chain stays on the screen).
    place(52.0f + 0.01f * static_cast<float>(++frame % 600));
    state.ResumeTiming();
    engine.scene().contacts().Step();
  }
  state.counters["contacts"] = static_cast<double>(engine.scene().contacts().contactCount());
}
BENCHMARK(BM_ContactPassLevel)->Unit(benchmark::kMicrosecond);

struct Host : cp::Behaviour {};

cp::Routine WaitLong() {
  for (;;) co_await cp::WaitSeconds(1000.0);
}

void BM_Frame1000WaitingRoutines(benchmark::State& state) {
  cp::Engine engine;
  auto& host = engine.scene().CreateObject("host").Add<Host>();
  for (int i = 0; i < 1000; ++i) host.StartRoutine(WaitLong());
  engine.Step();
  for (auto _ : state) engine.Step();
}
BENCHMARK(BM_Frame1000WaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
