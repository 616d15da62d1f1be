#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace {

// Which lines each setting lets through: a plain verbose run must not print the debug lines that
// come every frame (a boss bar's lives).
TEST(Log, LevelsPerSetting) {
  struct Case {
    bool verbose, debug;
    bool info, debugLines;
  };
  const Case cases[] = {
      {false, false, false, false},
      {true, false, true, false},
      {true, true, true, true},
      {false, true, true, true},
  };
  for (const Case& c : cases) {
    cp::log::Init(c.verbose, c.debug);
    const auto logger = spdlog::default_logger();
    EXPECT_TRUE(logger->should_log(spdlog::level::warn));
    EXPECT_EQ(logger->should_log(spdlog::level::info), c.info) << c.verbose << c.debug;
    EXPECT_EQ(logger->should_log(spdlog::level::debug), c.debugLines) << c.verbose << c.debug;
  }
  cp::log::Init(false);
}

}  // namespace
