// The master bus limiter: what stays under its ceiling passes untouched, a loud burst is held
// under it by a gain that ramps down ahead of the burst and recovers smoothly after.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/Limiter.h"

namespace {

constexpr std::size_t DELAY = cp::Limiter::LOOK_AHEAD - 1;

// A stereo sine of `amplitude` at 440 Hz, `frames` long, starting at frame `from`.
void AddSine(std::vector<float>& s, std::size_t from, std::size_t frames, float amplitude) {
  for (std::size_t i = from; i < from + frames && 2 * i + 1 < s.size(); ++i) {
    const float v = amplitude * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / 44100.0f);
    s[2 * i] += v;
    s[2 * i + 1] -= v;
  }
}

TEST(Limiter, AMixUnderTheCeilingComesOutUntouchedOnlyLate) {
  std::vector<float> in(2 * 44100, 0.0f);
  AddSine(in, 0, 44100, 0.85f);
  std::vector<float> out = in;
  cp::Limiter limiter;
  limiter.Process(out.data(), out.size() / 2);
  for (std::size_t i = 0; i + DELAY < in.size() / 2; ++i) ASSERT_EQ(out[2 * (i + DELAY)], in[2 * i]) << i;
  EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(Limiter, ALoudBurstIsHeldUnderTheCeilingByASmoothGain) {
  // Quiet, then four times too loud for a tenth of a second, then quiet again.
  std::vector<float> in(2 * 44100, 0.0f);
  AddSine(in, 0, 44100, 0.3f);
  AddSine(in, 8820, 4410, 3.2f);
  cp::Limiter limiter;
  std::vector<float> out = in, gains;
  for (std::size_t i = 0; i < out.size() / 2; ++i) {
    limiter.Process(&out[2 * i], 1);
    gains.push_back(limiter.gain());
  }
  float peak = 0.0f, step = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
  for (std::size_t i = 1; i < gains.size(); ++i) step = std::max(step, std::fabs(gains[i] - gains[i - 1]));
  EXPECT_LE(peak, cp::audio::CEILING);
  EXPECT_GT(peak, cp::audio::CEILING * 0.95f);  // held, not squashed
  // The gain moves by no more than a look-ahead's share of its swing a frame: no clicks.
  EXPECT_LT(step, 1.0f / static_cast<float>(cp::Limiter::LOOK_AHEAD));
  // Quiet before the burst untouched; back near full gain half a second after it.
  EXPECT_EQ(gains[8820 - cp::Limiter::LOOK_AHEAD - 1], 1.0f);
  EXPECT_GT(gains.back(), 0.98f);
}

TEST(Limiter, SixteenBitSamplesAreLimitedTheSameWay) {
  std::vector<std::int16_t> s(2 * 4410);
  for (std::size_t i = 0; i < s.size() / 2; ++i) {
    const auto v = static_cast<std::int16_t>(i % 100 < 50 ? 32767 : -32768);
    s[2 * i] = v;
    s[2 * i + 1] = v;
  }
  cp::Limiter limiter;
  limiter.Process(s.data(), s.size() / 2);
  int peak = 0;
  for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LE(peak, static_cast<int>(cp::audio::CEILING * 32767.0f) + 1);
  EXPECT_GT(peak, 25000);
}

}  // namespace
