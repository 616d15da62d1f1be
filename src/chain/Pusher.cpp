/*
 * Sets the pusher's animation pace and its facing, once per segment.
 */
#include "chain/Pusher.h"

#include "chain/SphereController.h"
#include "platform/scene/Object.h"
#include "util/PluginExtension.h"

void Pusher::Update() {
  const float base = controller ? controller->defaultSpeed : 0.0f;
  // Speed 3 over base 2 plays at 1.5; a zero base gives 0 instead of dividing.
  animSpeed = base != 0.0f ? (isPausing ? 0.0f : speed) / base : 0.0f;
}

void Pusher::UpdateRotation(float /*s*/) {
  const auto* w = waypoints();
  if (!w || pathIndex < 0 || pathIndex + 1 >= static_cast<int>(w->size())) return;
  if (pathIndex == facedIndex_ && w == facedPath_) return;
  facedIndex_ = pathIndex;
  facedPath_ = w;
  PluginExtension::LookAt2D(object(), (*w)[static_cast<std::size_t>(pathIndex + 1)], 0.0f);
}
