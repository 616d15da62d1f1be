// Seconds to ticks: the one conversion every delay and time limit goes through.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Clock.h"

namespace {

TEST(Clock, SecondsToTicksRoundsUpAndStaysInRange) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double seconds;
    cp::Tick ticks;
  } cases[] = {
      {0.0, 0},
      {-1.0, 0},
      {std::nan(""), 0},
      {0.3f, 18},  // float noise is not a tick
      {1.0 / 60.0, 1},
      {0.5, 30},
      {1.001, 61},
      // Past the range of a Tick, the cast was undefined: they are "forever" now.
      {1e308, cp::FOREVER_TICKS},
      {inf, cp::FOREVER_TICKS},
      {static_cast<double>(cp::FOREVER_TICKS), cp::FOREVER_TICKS},
  };
  for (const auto& c : cases) EXPECT_EQ(cp::SecondsToTicks(c.seconds), c.ticks) << c.seconds;
  // Forever still leaves room to be added to any clock a run reaches.
  EXPECT_GT(cp::FOREVER_TICKS + cp::SecondsToTicks(1e7), cp::FOREVER_TICKS);
}

}  // namespace
