/*
 * Renders voices sample by sample and sums them into separate left and right float channels. The
 * drum and bell helpers only fill in Voice settings and go through Add, which shapes each sample
 * and hands it to Put for panning and placing. Echo processes whatever is already mixed, so it
 * belongs after the voices it should affect, and ToSamples comes last. Noise voices share one
 * generator state per buffer, so their order changes the exact samples.
 */
#include "content/sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace content::sound {

namespace {
constexpr float TAU = 6.28318530718f;
}

// Twelve semitones double the frequency: 81 gives 880 Hz, 57 gives 220 Hz.
float Note(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

Buffer::Buffer(float seconds, bool wrap)
    : left_(static_cast<std::size_t>(seconds * RATE), 0.0f), right_(left_.size(), 0.0f), wrap_(wrap) {}

// Past the end, a wrapping buffer folds the index back to the start and a plain one drops the
// sample. Panning is equal-power, scaled so that pan 0 leaves v unchanged on both sides, while pan
// 1 gives 1.4142 * v right and nothing left. Pan must stay within -1..1, or a square root goes
// negative.
void Buffer::Put(std::size_t i, float v, float pan) {
  if (i >= left_.size()) {
    if (!wrap_ || left_.empty()) return;
    i %= left_.size();
  }
  const float l = std::sqrt(0.5f * (1.0f - pan)), r = std::sqrt(0.5f * (1.0f + pan));
  left_[i] += v * l * 1.4142f;
  right_[i] += v * r * 1.4142f;
}

void Buffer::Add(const Voice& v) {
  const auto first = static_cast<std::size_t>(std::max(0.0f, v.start) * RATE);
  // The release tail comes on top of the length, so a voice lasts length + release seconds.
  const auto n = static_cast<std::size_t>((v.length + v.release) * RATE);
  double phase = 0.0, fmPhase = 0.0;
  float lp = 0.0f;
  const float lpk = v.lowpass > 0 ? 1.0f - std::exp(-TAU * v.lowpass / RATE) : 1.0f;
  for (std::size_t k = 0; k < n; ++k) {
    const float t = static_cast<float>(k) / RATE;
    float f = v.freq;
    // Equal times give equal frequency ratios: a 150 to 42 Hz sweep is near 79 Hz halfway. The min
    // holds freqEnd during the release.
    if (v.freqEnd > 0.0f) f = v.freq * std::pow(v.freqEnd / v.freq, std::min(1.0f, t / v.length));
    if (v.vibratoHz > 0.0f) f *= std::pow(2.0f, v.vibratoDepth * std::sin(TAU * v.vibratoHz * t) / 12.0f);
    float fm = 0.0f;
    // Only the sine wave reads fm; the other waves ignore it.
    if (v.fmRatio > 0.0f) {
      fmPhase += static_cast<double>(f * v.fmRatio / RATE);
      fm = v.fmIndex * std::sin(TAU * static_cast<float>(fmPhase - std::floor(fmPhase)));
    }
    // Phase is accumulated instead of computed from f * t, so sweeps and vibrato bend the pitch
    // without jumps in the waveform.
    phase += static_cast<double>(f / RATE);
    const float ph = static_cast<float>(phase - std::floor(phase));
    float s = 0.0f;
    switch (v.wave) {
      case Wave::Sine: s = std::sin(TAU * ph + fm); break;
      case Wave::Triangle: s = 4.0f * std::fabs(ph - 0.5f) - 1.0f; break;
      case Wave::Square: s = ph < 0.5f ? 0.7f : -0.7f; break;
      case Wave::Saw: s = (2.0f * ph - 1.0f) * 0.7f; break;
      case Wave::Noise:
        // A linear congruential step modulo 2^32; the top 24 bits are scaled to -1 up to just
        // under 1. The fixed seed makes the same calls give the same noise.
        noise_ = noise_ * 1664525u + 1013904223u;
        s = static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f;
        break;
    }
    if (v.lowpass > 0) {
      lp += (s - lp) * lpk;
      s = lp;
    }
    float env = v.attack > 0 ? std::min(1.0f, t / v.attack) : 1.0f;
    // Without a decay, the level droops linearly after the attack to 70% at the end of the length;
    // the release then takes it to zero.
    if (v.decay > 0.0f) env *= std::exp(-t / v.decay);
    else if (t > v.attack && v.length > v.attack) env *= std::max(0.0f, 1.0f - (t - v.attack) / (v.length - v.attack) * 0.3f);
    if (t > v.length) env *= std::max(0.0f, 1.0f - (t - v.length) / std::max(1e-4f, v.release));
    Put(first + k, s * env * v.gain, v.pan);
  }
}

// Three partials reuse one Voice, so start, length, pan and attack carry over. The higher ones are
// quieter and die sooner: for a 1 s note the time constants are 0.45, 0.22 and 0.12 s.
void Buffer::Bell(float freq, float start, float length, float gain, float pan) {
  Voice v;
  v.freq = freq;
  v.start = start;
  v.length = length;
  v.gain = gain;
  v.decay = length * 0.45f;
  v.release = 0.05f;
  v.pan = pan;
  v.attack = 0.003f;
  Add(v);
  v.freq = freq * 2.0f;
  v.gain = gain * 0.35f;
  v.decay = length * 0.22f;
  Add(v);
  v.freq = freq * 3.01f;
  v.gain = gain * 0.12f;
  v.decay = length * 0.12f;
  Add(v);
}

// At 0.18 s the decay has left exp(-2), about 14% of the level, which the default release fades
// out.
void Buffer::Kick(float start, float gain) {
  Voice v;
  v.freq = 150;
  v.freqEnd = 42;
  v.start = start;
  v.length = 0.18f;
  v.gain = gain;
  v.decay = 0.09f;
  v.attack = 0.001f;
  Add(v);
}

void Buffer::Snare(float start, float gain) {
  Voice n;
  n.wave = Wave::Noise;
  n.start = start;
  n.length = 0.16f;
  n.gain = gain * 0.7f;
  n.decay = 0.05f;
  n.lowpass = 6000;
  n.attack = 0.001f;
  Add(n);
  Voice t;
  t.freq = 210;
  t.freqEnd = 160;
  t.start = start;
  t.length = 0.1f;
  t.gain = gain * 0.4f;
  t.decay = 0.04f;
  Add(t);
}

void Buffer::Hat(float start, float gain, bool open) {
  Voice n;
  n.wave = Wave::Noise;
  n.start = start;
  n.length = open ? 0.18f : 0.05f;
  n.gain = gain;
  n.decay = open ? 0.07f : 0.015f;
  n.attack = 0.0005f;
  n.pan = 0.3f;
  Add(n);
}

void Buffer::Echo(float delay, float feedback, float mix) {
  const auto d = static_cast<std::size_t>(delay * RATE);
  // Also keeps the ring's modulo from dividing by zero.
  if (d == 0 || d >= left_.size()) return;
  // The echoed signal of a sample feeds the one `d` later (ping-pong between the sides), so only
  // the last `d` echoed samples are kept, in a ring, and the mix is written in place: a music
  // track is made without a second copy of its buffers. Before index d, a wrapping buffer reads
  // the end, which is not echoed yet.
  const std::size_t n = left_.size();
  std::vector<float> ringL(d), ringR(d);
  for (std::size_t i = 0; i < n; ++i) {
    float l = left_[i], r = right_[i];
    if (i >= d) {
      // This equals i % d, the slot overwritten below, so it must be read first.
      const std::size_t k = (i - d) % d;
      l += ringR[k] * feedback;
      r += ringL[k] * feedback;
    } else if (wrap_) {
      const std::size_t j = i + n - d;
      l += right_[j] * feedback;
      r += left_[j] * feedback;
    }
    ringL[i % d] = l;
    ringR[i % d] = r;
    // Sums to the dry sample plus mix times l, and l already contains the dry sample: 0.4 with no
    // echo and mix 0.25 becomes 0.5.
    left_[i] = left_[i] * (1 - mix) + l * mix + left_[i] * mix;
    right_[i] = right_[i] * (1 - mix) + r * mix + right_[i] * mix;
  }
}

cp::AudioClip::Samples Buffer::ToSamples(float peak) const {
  // The small floor avoids dividing by zero for a silent buffer, which stays silent.
  float m = 1e-6f;
  for (std::size_t i = 0; i < left_.size(); ++i) m = std::max({m, std::fabs(left_[i]), std::fabs(right_[i])});
  // Scales the loudest sample of either side to peak, keeping the balance. With peak 0.9 it comes
  // out near 30275 after the soft clip; a peak of 1 gives 32000, inside the 16-bit range.
  const float k = peak / m;
  cp::AudioClip::Samples out(left_.size() * 2);
  for (std::size_t i = 0; i < left_.size(); ++i) {
    // A gentle soft clip keeps loud mixes round.
    auto conv = [k](float x) { return static_cast<std::int16_t>(std::tanh(x * k * 1.1f) / std::tanh(1.1f) * 32000.0f); };
    out[2 * i] = conv(left_[i]);
    out[2 * i + 1] = conv(right_[i]);
  }
  return out;
}

}  // namespace content::sound
