#pragma once
// The cannon's look for the level being played. The look number `i` picks the cannon's animation
// set ("begin" + i, "idle" + i, "ban" + i). It starts at 1 at every level scene and climbs one step
// a frame while the threshold below it is under the current level, so it settles at 1 plus the
// number of leading thresholds below the level, at most the number of thresholds (the last one is
// never compared). It is mirrored under "levelCanon".
#include <vector>

#include "platform/scene/Behaviour.h"

class GetCanonData : public cp::Behaviour {
 public:
  // The look number; lives for the run, reset when a level scene creates its GetCanonData.
  static inline int i = 1;
  static constexpr const char* KEY = "levelCanon";

  // Ascending level thresholds of the looks (level-scene data; set before creation).
  std::vector<int> levelCannon;
  // The current level.
  int level = 1;

  void Awake() override;
  void Update() override;
};
