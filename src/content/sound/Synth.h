#pragma once
// Building blocks for sounds made in code: a mono float buffer with notes, sweeps, noise and
// envelopes mixed in, then turned into a stereo clip.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace content::sound {

inline constexpr float RATE = 44100.0f;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Voice {
  Wave wave = Wave::Sine;
  float freq = 440.0f, freqEnd = 0.0f;  // a sweep when freqEnd > 0 (exponential)
  float start = 0.0f, length = 0.2f;    // seconds
  float gain = 0.5f;
  float attack = 0.005f, decay = 0.0f;  // decay: exponential time constant; 0 → linear release to the end
  float release = 0.03f;
  float vibratoHz = 0.0f, vibratoDepth = 0.0f;  // depth in semitones
  float fmRatio = 0.0f, fmIndex = 0.0f;         // sine frequency modulation
  float lowpass = 0.0f;                         // one-pole cutoff in Hz, 0 for none
  float pan = 0.0f;                             // -1 left .. 1 right
};

class Buffer {
 public:
  explicit Buffer(float seconds, bool wrap = false);
  // Mixes a voice in; with wrap, what runs past the end continues at the start (seamless loops).
  void Add(const Voice& v);
  // A plucked / bell note: sine with a few decaying harmonics.
  void Bell(float freq, float start, float length, float gain, float pan = 0.0f);
  void Kick(float start, float gain);
  void Snare(float start, float gain);
  void Hat(float start, float gain, bool open = false);
  // A soft echo (delay in seconds, feedback 0..1).
  void Echo(float delay, float feedback, float mix);
  float seconds() const { return static_cast<float>(left_.size()) / RATE; }
  cp::AudioClip::Samples ToSamples(float peak = 0.9f) const;

 private:
  void Put(std::size_t i, float v, float pan);
  std::vector<float> left_, right_;
  bool wrap_;
  std::uint32_t noise_ = 0x12345678u;
};

// Equal-tempered frequency of MIDI note n (69 = A4).
float Note(int midi);

}  // namespace content::sound
