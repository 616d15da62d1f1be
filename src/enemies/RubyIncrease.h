#pragma once
// The ruby switch: whether the level being played is the frontier level, so that ruby bags pay out
// only the first time a level is played. The map sets it when a level is chosen; it lives for the
// whole run, not only for one level.
class RubyIncrease {
 public:
  static inline bool flag = false;
};
