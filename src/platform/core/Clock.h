#pragma once
// Game time in whole ticks. Summing 1/60 drifts, so time is counted in ticks and seconds are
// converted to ticks once.
#include <cmath>
#include <cstdint>

namespace cp {

using Tick = std::int64_t;

inline constexpr int TICKS_PER_SECOND = 60;
inline constexpr double FRAME_SECONDS = 1.0 / TICKS_PER_SECOND;

// Whole ticks covering `seconds`: the first tick at which that much time has passed. The small
// tolerance absorbs float noise (0.3f * 60 is 18.0000007, which is 18 ticks, not 19).
inline Tick SecondsToTicks(double seconds) {
  if (!(seconds > 0.0)) return 0;
  return static_cast<Tick>(std::ceil(seconds * TICKS_PER_SECOND - 1e-4));
}

inline double TicksToSeconds(Tick ticks) { return static_cast<double>(ticks) / TICKS_PER_SECOND; }

// The frame counter. Frame n runs at game time n / 60 s.
class Clock {
 public:
  Tick Now() const { return tick_; }
  double Time() const { return TicksToSeconds(tick_); }
  float DeltaTime() const { return static_cast<float>(FRAME_SECONDS); }
  void Advance() { ++tick_; }

 private:
  Tick tick_ = 0;
};

}  // namespace cp
