#pragma once
// The device's date and time, for the few things that follow the calendar rather than game time
// (action timers, the rate prompt). Tests set their own clock.
#include <functional>

namespace cp::os {

// The local date and time as seconds since 1970-01-01 00:00 on the local calendar: local wall
// clock, not corrected to UTC (at 12:00 local time the value is a whole day's 43200 s past
// midnight, whatever the time zone).
double LocalTimeSeconds();

// Replaces the device's clock; empty gives it back.
void SetLocalClock(std::function<double()> clock);

}  // namespace cp::os
