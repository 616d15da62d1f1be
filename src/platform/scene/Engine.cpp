#include "platform/scene/Engine.h"

#include "platform/physics/ContactSystem.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/tween/TweenManager.h"

namespace cp {

Engine::Engine(std::uint64_t seed) : random_(seed), scene_(clock_, random_, input_) {}

// The frame order. Everything that happens in a frame happens here, in this order.
void Engine::Step() {
  if (started_) clock_.Advance();
  started_ = true;

  // 1. Input is sampled.
  input_.BeginFrame();
  if (inputSource_) inputSource_->Sample(input_, scene_);
  // 2. Components created since the last frame start.
  scene_.RunStarts();
  // 3. Trigger contacts from the positions the last frame left.
  scene_.contacts().Step();
  // 4. Timed routines and delayed destructions that are due.
  scene_.routines().Step();
  scene_.RunDelayedDestroys();
  // 5. Tweens, then the per-frame hooks in creation order.
  scene_.tweens().Step();
  scene_.RunUpdates();
  // 6. Late per-frame hooks.
  scene_.RunLateUpdates();
  // 7. Destroyed objects are freed; a requested scene load happens.
  scene_.RemoveDestroyed();
  scene_.RunPendingSceneLoad();
  // 8. Drawing.
  if (drawer_) drawer_->Draw(scene_);
  for (auto& callback : frameEnd_) callback(*this);
}

void Engine::RunUntil(double seconds) {
  const Tick last = SecondsToTicks(seconds);
  if (!started_) Step();
  while (clock_.Now() < last) Step();
}

}  // namespace cp
