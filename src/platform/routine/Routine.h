#pragma once
// Timed routines on C++20 coroutines. A routine is started by a behaviour, which owns it:
//
//   Routine Blink(Object& o) {
//     co_await WaitSeconds(0.5);
//     o.SetActive(false);
//     co_await Fade(o);          // a nested routine runs to its end before this one goes on
//   }
//   behaviour.StartRoutine(Blink(object()));
//
// Waits count whole ticks: WaitSeconds(s) resumes in the first frame at which s seconds of game
// time have passed since the wait began (and never in the same frame).
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Clock.h"

namespace cp {

class RoutineRunner;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { root->error = std::current_exception(); }

    // Set for every frame of the routine tree.
    RoutineRunner* runner = nullptr;
    promise_type* root = this;
    Handle parent;
    // Kept on the root: the innermost running frame and what it waits for.
    Handle leaf;
    Tick wakeTick = 0;
    std::function<bool()> until;
    bool finished = false;
    std::exception_ptr error;
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Awaiting a routine inside another runs it as a nested routine.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  Handle await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle handle() const { return handle_; }
  bool valid() const { return static_cast<bool>(handle_); }
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

// Resume after `seconds` of game time (one frame when 0 or less).
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resume at the next frame.
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resume in the first later frame in which the condition holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace cp
