/*
 * Passes control between nested routines and records what each wait needs. The root promise holds
 * the innermost frame and its wait, so the runner deals with one promise however deep the nesting:
 * the awaits here write it and RoutineRunner::Step reads it.
 */
#include "platform/routine/Routine.h"

#include <algorithm>

#include "platform/routine/RoutineRunner.h"

namespace cp {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    // Hand control back to the routine that awaited this one.
    p.root->leaf = p.parent;
    return p.parent;
  }
  p.finished = true;
  // Control returns to the runner, which reads finished and then destroys the frame.
  return std::noop_coroutine();
}

Routine::Handle Routine::await_suspend(Handle parent) noexcept {
  auto& child = handle_.promise();
  auto& outer = parent.promise();
  child.runner = outer.runner;
  child.root = outer.root;
  child.parent = parent;
  outer.root->leaf = handle_;
  return handle_;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto* root = h.promise().root;
  root->until = nullptr;
  // At least one tick, so a wait of 0 still resumes in a later frame.
  root->wakeTick = h.promise().runner->Now() + std::max<Tick>(1, SecondsToTicks(seconds));
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
  auto* root = h.promise().root;
  root->until = nullptr;
  root->wakeTick = h.promise().runner->Now() + 1;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  auto* root = h.promise().root;
  root->until = std::move(condition);
  root->wakeTick = h.promise().runner->Now() + 1;
}

}  // namespace cp
