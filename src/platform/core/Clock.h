#pragma once
// Game time in whole ticks. Summing 1/60 drifts, so time is counted in ticks and seconds are
// converted to ticks once.
#include <cmath>
#include <cstdint>
#include <limits>

namespace cp {

using Tick = std::int64_t;

inline constexpr int TICKS_PER_SECOND = 60;
inline constexpr double FRAME_SECONDS = 1.0 / TICKS_PER_SECOND;

// More ticks than any run reaches (about a billion years), yet small enough to add to the clock
// without overflowing: what a delay too long for a Tick becomes.
inline constexpr Tick FOREVER_TICKS = std::numeric_limits<Tick>::max() / 4;

// Whole ticks covering `seconds`: the first tick at which that much time has passed. The small
// tolerance absorbs float noise (0.3f * 60 is 18.0000007, which is 18 ticks, not 19). Zero or
// less, and nan, are no time; more than FOREVER_TICKS (infinity included) is FOREVER_TICKS, as
// casting a double outside Tick's range is undefined.
inline Tick SecondsToTicks(double seconds) {
  if (!(seconds > 0.0)) return 0;
  const double ticks = std::ceil(seconds * TICKS_PER_SECOND - 1e-4);
  if (!(ticks < static_cast<double>(FOREVER_TICKS))) return FOREVER_TICKS;
  return static_cast<Tick>(ticks);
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
