#pragma once
// Tween settings shared by the movers and the marker stream: a speed in units per second, how the
// movement repeats and its ease.
#include "platform/tween/Ease.h"

struct TweenArgs {
  enum class LoopType { none = 0, loop = 1, pingPong = 2 };
  float speed = 0.7f;
  LoopType loopType = LoopType::none;
  cp::Ease easeType = cp::Ease::Linear;
};
