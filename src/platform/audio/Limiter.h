#pragma once
// The master bus: every voice is mixed at MASTER_GAIN, so a few sounds at once leave room, and a
// look-ahead limiter then holds the mix under its ceiling with a smooth gain instead of clipping.
// The gain starts to fall a little ahead of a loud peak (the output is delayed by that much) and
// recovers over a tenth of a second; a mix that stays under the ceiling passes untouched.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cp {

namespace audio {
// The level every voice is mixed at, before the limiter.
inline constexpr float MASTER_GAIN = 0.6f;
// The limiter's ceiling as a share of full scale (about -1 dBFS).
inline constexpr float CEILING = 0.89f;
}  // namespace audio

class Limiter {
 public:
  // How far ahead the gain looks, in sample frames (about 1.5 ms); the output is this much late.
  static constexpr std::size_t LOOK_AHEAD = 64;

  explicit Limiter(float ceiling = audio::CEILING, float releaseSeconds = 0.1f, int rate = 44100);
  // Limits `frames` interleaved stereo frames in place (full scale is 1.0).
  void Process(float* stereo, std::size_t frames);
  // The same on 16-bit stereo samples.
  void Process(std::int16_t* stereo, std::size_t frames);
  // The gain applied to the last frame that came out (1 when untouched).
  float gain() const { return gain_; }

 private:
  void Frame(float& left, float& right);
  float ceiling_, release_;
  std::vector<float> delay_;   // LOOK_AHEAD - 1 frames of stereo, a ring
  std::vector<float> target_;  // the gain each of the last LOOK_AHEAD frames needs, a ring
  std::vector<float> held_;    // the lowest of those at each of the last LOOK_AHEAD frames, a ring
  std::size_t at_ = 0;
  double heldSum_ = 0.0;
  float gain_ = 1.0f;
};

}  // namespace cp
