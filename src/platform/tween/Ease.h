#pragma once
// Ease curves: map linear progress in [0, 1] to eased progress.
namespace cp {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic,
  InBounce, OutBounce,
};

float EaseValue(Ease ease, float t);

// How a tween repeats: Restart jumps back to the start, PingPong runs back and forth.
enum class LoopType { Restart, PingPong };

}  // namespace cp
