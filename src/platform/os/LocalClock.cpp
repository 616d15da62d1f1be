#include "platform/os/LocalClock.h"

#include <chrono>
#include <ctime>

namespace cp::os {

namespace {
std::function<double()> source;
}  // namespace

double LocalTimeSeconds() {
  if (source) return source();
  const auto now = std::chrono::system_clock::now();
  const double utc = std::chrono::duration<double>(now.time_since_epoch()).count();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return utc;
  // The zone's offset from UTC at this moment, summer time included.
  return utc + static_cast<double>(local.tm_gmtoff);
}

void SetLocalClock(std::function<double()> clock) { source = std::move(clock); }

}  // namespace cp::os
