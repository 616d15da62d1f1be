#pragma once
// The cannon variant chosen for the level: its look number picks the cannon's animation set
// ("ban1", "idle1", ...). Starts at 1; the level map's cannon choice sets it.
class GetCanonData {
 public:
  static inline int i = 1;
};
