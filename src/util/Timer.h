#pragma once
// Delayed tasks: Timer::Schedule(owner, delay, task) runs `task` once after `delay` seconds of game
// time (at the next frame when the delay is 0) as a timed routine of `owner`; the task never runs
// if the owner is destroyed or deactivated first.
#include <functional>

namespace cp {
class Behaviour;
}

class Timer {
 public:
  using Task = std::function<void()>;

  static void Schedule(cp::Behaviour& owner, double delay, Task task);

  // The component that ran the last scheduled task.
  static cp::Behaviour* behaviour;
};
