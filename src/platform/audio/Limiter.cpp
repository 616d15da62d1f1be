#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace cp {

Limiter::Limiter(float ceiling, float releaseSeconds, int rate)
    : ceiling_(ceiling),
      release_(1.0f - std::exp(-1.0f / (std::max(1e-4f, releaseSeconds) * static_cast<float>(rate)))),
      delay_(2 * LOOK_AHEAD, 0.0f),
      target_(LOOK_AHEAD, 1.0f),
      held_(LOOK_AHEAD, 1.0f),
      heldSum_(static_cast<double>(LOOK_AHEAD)) {}

void Limiter::Process(float* stereo, std::size_t frames) {
  for (std::size_t f = 0; f < frames; ++f) Frame(stereo[2 * f], stereo[2 * f + 1]);
}

void Limiter::Frame(float& left, float& right) {
  // Every frame needs a gain of at most ceiling / its peak. The lowest need over the last
  // LOOK_AHEAD frames, averaged over LOOK_AHEAD frames, is a ramp that has reached the need of a
  // peak by the time that peak leaves the delay line, LOOK_AHEAD - 1 frames later.
  const float peak = std::max(std::fabs(left), std::fabs(right));
  target_[at_] = peak > ceiling_ ? ceiling_ / peak : 1.0f;
  const float lowest = *std::min_element(target_.begin(), target_.end());
  heldSum_ += static_cast<double>(lowest) - static_cast<double>(held_[at_]);
  held_[at_] = lowest;
  const float ramp = static_cast<float>(heldSum_ / static_cast<double>(LOOK_AHEAD));
  // Down at once along the ramp, up slowly: the gain never exceeds the ramp.
  gain_ = ramp < gain_ ? ramp : gain_ + (ramp - gain_) * release_;
  // The frame that went in LOOK_AHEAD - 1 frames ago comes out.
  const std::size_t slot = 2 * ((at_ + 1) % LOOK_AHEAD);
  const float outL = delay_[slot], outR = delay_[slot + 1];
  delay_[2 * at_] = left;
  delay_[2 * at_ + 1] = right;
  left = std::clamp(outL * gain_, -ceiling_, ceiling_);
  right = std::clamp(outR * gain_, -ceiling_, ceiling_);
  at_ = (at_ + 1) % LOOK_AHEAD;
}

void Limiter::Process(std::int16_t* stereo, std::size_t frames) {
  // No buffer of its own: this runs on the device's thread too.
  for (std::size_t f = 0; f < frames; ++f) {
    float l = static_cast<float>(stereo[2 * f]) / 32768.0f, r = static_cast<float>(stereo[2 * f + 1]) / 32768.0f;
    Frame(l, r);
    stereo[2 * f] = static_cast<std::int16_t>(std::lround(l * 32767.0f));
    stereo[2 * f + 1] = static_cast<std::int16_t>(std::lround(r * 32767.0f));
  }
}

}  // namespace cp
