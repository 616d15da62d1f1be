#pragma once
// The driver at the tail of each wave. It does not roll: it turns to face its way along the path,
// and its two animations run at a pace that follows its speed.
#include "chain/Sphere.h"

class Pusher : public Sphere {
 public:
  // Playback speed of the pusher's two animations (0 while paused).
  float animSpeed = 1.0f;

  void Update() override;
  void UpdateRotation(float s) override;

 private:
  // The segment it last turned to face along (-1: none yet). On a segment it goes straight, so it
  // turns again only on the next one.
  int facedIndex_ = -1;
  const std::vector<cp::Vec3>* facedPath_ = nullptr;
};
