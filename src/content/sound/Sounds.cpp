/*
 * Synthesises the game's sound effects, button click and music in code. Recipes add voices to a
 * Buffer, which is then turned into samples: Make holds one recipe per effect index and MakeSong
 * composes a track from a row of SONGS. Effect, ButtonClick and MusicTrack hand out cached clips
 * whose name and length are known at once, while the samples come from a callback. NAMES, SECONDS
 * and the cases of Make share one index, so a change to the order has to be made in all three.
 * PrefetchMusic and MakeEffects ask for the samples ahead of use.
 */
#include "content/sound/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>

#include "content/sound/Synth.h"

namespace content::sound {

namespace {

// The position is the effect's index. Some names differ just in case, such as "Trungcannon" (12)
// and "trungcannon" (28), so a lookup by name must respect case.
const char* const NAMES[EFFECT_COUNT] = {
    "Shoot",     "Hit",        "Explosion", "Match",          "FireBall",      "MoveBack",          "Pause",
    "Win",       "Fail",       "ChangeColor", "Ganchet",      "Trungboss",     "Trungcannon",       "cannonxuathien",
    "trungboss2", "boss2xuathien", "trungbossbienhinh", "bossbienhinhban", "chapbanh", "bosstrum", "c1",
    "c2",        "c3",         "c4",        "c5",             "booter",        "bossdie",           "banhra",
    "trungcannon", "timer",    "Bomtime",   "booster"};

// The base of the other two helpers: it fills five fields and leaves the rest at Voice's defaults,
// which callers then adjust before adding the voice.
Voice Tone(Wave w, float f, float start, float len, float gain) {
  Voice v;
  v.wave = w;
  v.freq = f;
  v.start = start;
  v.length = len;
  v.gain = gain;
  return v;
}

// Glides from f0 to f1. Leaving decay out writes 0 to the voice rather than keeping its default.
Voice Sweep(Wave w, float f0, float f1, float start, float len, float gain, float decay = 0.0f) {
  Voice v = Tone(w, f0, start, len, gain);
  v.freqEnd = f1;
  v.decay = decay;
  return v;
}

// The frequency of 1 is a filler, as the colour of the noise comes from lowpass. The near-instant
// attack suits hits; recipes that want a swell overwrite it afterwards, as FireBall and banhra do.
Voice NoiseBurst(float start, float len, float gain, float lowpass, float decay) {
  Voice v = Tone(Wave::Noise, 1, start, len, gain);
  v.lowpass = lowpass;
  v.decay = decay;
  v.attack = 0.001f;
  return v;
}

// Three layers scaled from len: a dull body, a brighter crack of half the length, and a sine
// falling from 110 to 38 Hz for weight. With len 0.6 the crack lasts 0.3 s and the decays are
// 0.18, 0.048 and 0.21 s.
void Boom(Buffer& b, float start, float gain, float len) {
  b.Add(NoiseBurst(start, len, gain, 900, len * 0.3f));
  b.Add(NoiseBurst(start, len * 0.5f, gain * 0.5f, 4000, len * 0.08f));
  b.Add(Sweep(Wave::Sine, 110, 38, start, len, gain * 0.9f, len * 0.35f));
}

// A little tune of notes (MIDI numbers), each `step` seconds apart.
void Jingle(Buffer& b, std::initializer_list<int> notes, float step, float len, float gain, float start = 0.0f) {
  float t = start;
  float pan = -0.3f;
  for (int n : notes) {
    b.Bell(Note(n), t, len, gain, pan);
    // Successive notes swap sides, starting at -0.3, to spread the tune across the stereo field.
    pan = -pan;
    t += step;
  }
}

// The exact length of the clip a buffer of `seconds` becomes (whole sample frames).
double ClipSeconds(float seconds) { return static_cast<double>(static_cast<std::size_t>(seconds * RATE)) / RATE; }

// The length of each effect in seconds: its clip is this long before it is made.
constexpr float SECONDS[EFFECT_COUNT] = {0.22f, 0.16f, 0.75f, 0.5f, 0.9f, 0.6f, 0.5f, 1.9f, 1.9f, 0.6f, 0.7f, 0.45f, 0.45f, 0.5f, 0.45f, 1.4f, 0.45f, 0.35f, 0.15f, 0.4f, 0.5f, 0.6f, 0.75f, 1.0f, 1.4f, 0.6f, 1.8f, 0.9f, 0.45f, 0.1f, 0.5f, 0.8f};

cp::AudioClip::Samples Make(int i) {
  switch (i) {
    case 0: {  // Shoot: a springy "thwip"
      Buffer b(SECONDS[i]);
      b.Add(Sweep(Wave::Triangle, 950, 260, 0, 0.16f, 0.6f, 0.07f));
      b.Add(NoiseBurst(0, 0.06f, 0.25f, 5000, 0.02f));
      return b.ToSamples(0.8f);
    }
    case 1: {  // Hit: a wooden clack
      Buffer b(SECONDS[i]);
      b.Add(Sweep(Wave::Sine, 420, 180, 0, 0.1f, 0.7f, 0.03f));
      b.Add(NoiseBurst(0, 0.03f, 0.4f, 3000, 0.008f));
      b.Add(Sweep(Wave::Triangle, 1250, 900, 0, 0.04f, 0.25f, 0.012f));
      return b.ToSamples(0.8f);
    }
    case 2: {  // Explosion
      Buffer b(SECONDS[i]);
      Boom(b, 0, 0.9f, 0.6f);
      b.Bell(Note(88), 0.0f, 0.25f, 0.15f);
      return b.ToSamples();
    }
    case 3: {  // Match: a quick bright chime
      Buffer b(SECONDS[i]);
      Jingle(b, {84, 88, 91}, 0.05f, 0.35f, 0.4f);
      return b.ToSamples(0.8f);
    }
    case 4: {  // FireBall: whoosh into a blast
      Buffer b(SECONDS[i]);
      Voice w = NoiseBurst(0, 0.35f, 0.5f, 1200, 0.0f);
      // Replaces the sharp attack of NoiseBurst, so the noise swells for 0.3 of its 0.35 seconds
      // and peaks just before the blast at 0.32 s.
      w.attack = 0.3f;
      b.Add(w);
      b.Add(Sweep(Wave::Saw, 120, 420, 0, 0.33f, 0.2f));
      Boom(b, 0.32f, 0.9f, 0.55f);
      return b.ToSamples();
    }
    case 5: {  // MoveBack: a rewinding warble
      Buffer b(SECONDS[i]);
      Voice v = Sweep(Wave::Triangle, 700, 180, 0, 0.5f, 0.5f);
      v.vibratoHz = 16;
      v.vibratoDepth = 1.5f;
      b.Add(v);
      return b.ToSamples(0.75f);
    }
    case 6: {  // Pause: two soft falling tones
      Buffer b(SECONDS[i]);
      b.Bell(Note(76), 0.0f, 0.25f, 0.5f);
      b.Bell(Note(72), 0.14f, 0.3f, 0.5f);
      return b.ToSamples(0.75f);
    }
    case 7: {  // Win: a fanfare
      Buffer b(SECONDS[i]);
      Jingle(b, {72, 76, 79, 84}, 0.12f, 0.4f, 0.5f);
      // The held chord enters at 0.5 s, after the last jingle note has started at 0.36 s. It adds
      // a fifth note, 88, on top of the four just played.
      for (int n : {72, 76, 79, 84, 88}) {
        Voice v = Tone(Wave::Saw, Note(n), 0.5f, 1.0f, 0.12f);
        v.attack = 0.02f;
        v.decay = 0.6f;
        v.lowpass = 3000;
        v.release = 0.3f;
        b.Add(v);
      }
      b.Bell(Note(96), 0.5f, 1.2f, 0.25f);
      // Comes after the voices are in. The bell ends at 1.7 s of a 1.9 s clip, which leaves room
      // for the tail.
      b.Echo(0.18f, 0.3f, 0.3f);
      return b.ToSamples();
    }
    case 8: {  // Fail: "wah wah wah waaah"
      Buffer b(SECONDS[i]);
      const int notes[4] = {67, 66, 65, 64};
      for (int k = 0; k < 4; ++k) {
        // The notes drop a semitone at a time, an octave below the numbers in the table. They
        // start 0.32 s apart and last 0.26 s, leaving small gaps, except for the last, which is
        // held for 0.8 s and ends at 1.76 of 1.9 s.
        Voice v = Tone(Wave::Saw, Note(notes[k] - 12), 0.32f * static_cast<float>(k), k == 3 ? 0.8f : 0.26f, 0.4f);
        v.lowpass = 900;
        v.attack = 0.03f;
        // The wobble is kept for the long final note.
        if (k == 3) {
          v.vibratoHz = 5;
          v.vibratoDepth = 0.4f;
        }
        b.Add(v);
      }
      return b.ToSamples();
    }
    case 9: {  // ChangeColor: a shimmering rise
      Buffer b(SECONDS[i]);
      Jingle(b, {79, 83, 86, 91, 95}, 0.045f, 0.25f, 0.35f);
      Voice v = Sweep(Wave::Sine, 800, 2400, 0, 0.35f, 0.15f);
      v.vibratoHz = 25;
      v.vibratoDepth = 0.6f;
      b.Add(v);
      return b.ToSamples(0.75f);
    }
    case 10: {  // Ganchet: a two-tone alarm
      Buffer b(SECONDS[i]);
      for (int k = 0; k < 4; ++k) {
        // Alternates 880 and 660 Hz, starting high. Each beep fills 0.14 s of a 0.16 s slot, so
        // the tones stay separate.
        Voice v = Tone(Wave::Square, k % 2 ? 660 : 880, 0.16f * static_cast<float>(k), 0.14f, 0.35f);
        v.lowpass = 2500;
        b.Add(v);
      }
      return b.ToSamples(0.75f);
    }
    case 11: {  // Trungboss: a metallic clang
      Buffer b(SECONDS[i]);
      Voice v = Tone(Wave::Sine, 330, 0, 0.4f, 0.6f);
      // A modulator ratio that isn't a whole number gives inharmonic overtones, which is what
      // makes the tone sound metallic.
      v.fmRatio = 1.41f;
      v.fmIndex = 3.0f;
      v.decay = 0.12f;
      b.Add(v);
      b.Add(NoiseBurst(0, 0.05f, 0.35f, 4000, 0.015f));
      return b.ToSamples();
    }
    case 12:
    case 28: {  // Trungcannon / trungcannon: an enemy gun
      Buffer b(SECONDS[i]);
      // The two gun effects share this recipe and i tells them apart: index 12 gets the longer
      // blast and the lower starting pitch.
      Boom(b, 0, 0.7f, i == 12 ? 0.3f : 0.25f);
      b.Add(Sweep(Wave::Square, i == 12 ? 500 : 650, 120, 0, 0.15f, 0.2f, 0.05f));
      return b.ToSamples();
    }
    case 13: {  // cannonxuathien: an electric zap on the cannon
      Buffer b(SECONDS[i]);
      Voice v = Sweep(Wave::Saw, 90, 900, 0, 0.4f, 0.4f);
      v.fmRatio = 3.0f;
      v.fmIndex = 4.0f;
      // Overrides the Saw given to Sweep. The harsh edge comes from the frequency modulation set
      // above, applied to a plain sine.
      v.wave = Wave::Sine;
      b.Add(v);
      b.Add(NoiseBurst(0, 0.4f, 0.15f, 7000, 0.1f));
      return b.ToSamples();
    }
    case 14: {  // trungboss2: a heavy crunch
      Buffer b(SECONDS[i]);
      b.Add(Sweep(Wave::Sine, 160, 50, 0, 0.3f, 0.8f, 0.1f));
      b.Add(NoiseBurst(0, 0.2f, 0.5f, 1800, 0.06f));
      return b.ToSamples();
    }
    case 15: {  // boss2xuathien: an ominous arrival
      Buffer b(SECONDS[i]);
      for (int n : {38, 45, 50}) {
        // The three voices slide up two semitones together into a root, fifth and octave (38, 45,
        // 50).
        Voice v = Sweep(Wave::Saw, Note(n - 2), Note(n), 0, 1.1f, 0.25f);
        v.attack = 0.4f;
        v.lowpass = 700;
        v.release = 0.25f;
        b.Add(v);
      }
      b.Kick(0, 0.8f);
      b.Kick(0.55f, 0.6f);
      return b.ToSamples();
    }
    case 16: {  // trungbossbienhinh: a wobbly squelch
      Buffer b(SECONDS[i]);
      Voice v = Sweep(Wave::Sine, 300, 120, 0, 0.38f, 0.6f);
      v.vibratoHz = 22;
      v.vibratoDepth = 4;
      v.fmRatio = 0.5f;
      v.fmIndex = 2;
      b.Add(v);
      return b.ToSamples();
    }
    case 17: {  // bossbienhinhban: a laser "pew"
      Buffer b(SECONDS[i]);
      Voice v = Sweep(Wave::Square, 1600, 180, 0, 0.28f, 0.4f, 0.12f);
      v.lowpass = 5000;
      b.Add(v);
      return b.ToSamples(0.75f);
    }
    case 18: {  // chapbanh: a soft pop
      Buffer b(SECONDS[i]);
      b.Add(Sweep(Wave::Sine, 600, 1200, 0, 0.06f, 0.6f, 0.03f));
      return b.ToSamples(0.7f);
    }
    case 19: {  // bosstrum: a drum and hiss
      Buffer b(SECONDS[i]);
      b.Kick(0, 0.9f);
      b.Add(NoiseBurst(0.02f, 0.25f, 0.3f, 6000, 0.08f));
      return b.ToSamples();
    }
    // The c1 to c5 recipes form a rising series: from two notes to six, with the step shrinking
    // from 0.09 to 0.07 s, so bigger results sound longer and quicker.
    case 20: { Buffer b(SECONDS[i]); Jingle(b, {79, 84}, 0.09f, 0.3f, 0.5f); return b.ToSamples(0.8f); }
    case 21: { Buffer b(SECONDS[i]); Jingle(b, {76, 79, 84}, 0.085f, 0.3f, 0.5f); return b.ToSamples(0.8f); }
    case 22: { Buffer b(SECONDS[i]); Jingle(b, {72, 76, 79, 84}, 0.08f, 0.35f, 0.5f); return b.ToSamples(0.85f); }
    case 23: {
      Buffer b(SECONDS[i]);
      Jingle(b, {72, 76, 79, 84, 88}, 0.075f, 0.4f, 0.5f);
      // A faint upward sweep that enters as the fifth note starts, at 0.3 s.
      b.Add(Sweep(Wave::Sine, 1500, 3000, 0.3f, 0.4f, 0.08f, 0.2f));
      b.Echo(0.12f, 0.3f, 0.3f);
      return b.ToSamples(0.85f);
    }
    case 24: {
      Buffer b(SECONDS[i]);
      Jingle(b, {72, 76, 79, 84, 88, 91}, 0.07f, 0.5f, 0.5f);
      // Repeats the top three notes as a chord once the run is over; the run's last note starts at
      // 0.35 s.
      for (int n : {84, 88, 91}) b.Bell(Note(n), 0.5f, 0.8f, 0.3f);
      b.Echo(0.14f, 0.35f, 0.35f);
      return b.ToSamples(0.9f);
    }
    case 25: {  // booter: an item drops
      Buffer b(SECONDS[i]);
      Jingle(b, {79, 86, 91}, 0.06f, 0.3f, 0.45f);
      b.Add(Sweep(Wave::Triangle, 300, 900, 0, 0.12f, 0.3f, 0.05f));
      return b.ToSamples(0.8f);
    }
    case 26: {  // bossdie: a long explosion with a falling wail
      Buffer b(SECONDS[i]);
      Boom(b, 0, 1.0f, 1.0f);
      // The second, weaker blast overlaps the first, which lasts until 1.0 s, and stretches the
      // explosion to 1.15 s.
      Boom(b, 0.35f, 0.7f, 0.8f);
      Voice v = Sweep(Wave::Saw, 700, 60, 0, 1.4f, 0.25f);
      v.lowpass = 1500;
      v.vibratoHz = 7;
      v.vibratoDepth = 0.6f;
      b.Add(v);
      return b.ToSamples();
    }
    case 27: {  // banhra: a chain starts rolling in
      Buffer b(SECONDS[i]);
      Voice r = NoiseBurst(0, 0.8f, 0.4f, 300, 0.0f);
      r.attack = 0.1f;
      b.Add(r);
      // Six short thuds 0.12 s apart, the last ending at 0.66 s, ride on the low rumble that runs
      // to 0.8 s.
      for (int k = 0; k < 6; ++k) b.Add(Sweep(Wave::Sine, 180, 120, 0.12f * static_cast<float>(k), 0.06f, 0.35f, 0.02f));
      b.Bell(Note(81), 0.0f, 0.4f, 0.3f);
      return b.ToSamples();
    }
    case 29: {  // timer: a woodblock tick
      Buffer b(SECONDS[i]);
      b.Add(Sweep(Wave::Sine, 1900, 1500, 0, 0.05f, 0.6f, 0.012f));
      b.Add(NoiseBurst(0, 0.01f, 0.2f, 8000, 0.003f));
      return b.ToSamples(0.75f);
    }
    case 30: {  // Bomtime: a pop with a fizz
      Buffer b(SECONDS[i]);
      b.Add(Sweep(Wave::Sine, 240, 80, 0, 0.15f, 0.7f, 0.05f));
      b.Add(NoiseBurst(0.03f, 0.35f, 0.3f, 7000, 0.12f));
      return b.ToSamples();
    }
    case 31: {  // booster: a magic ping
      Buffer b(SECONDS[i]);
      b.Bell(Note(93), 0, 0.6f, 0.5f);
      b.Bell(Note(100), 0.06f, 0.5f, 0.3f, 0.4f);
      b.Echo(0.1f, 0.35f, 0.3f);
      return b.ToSamples(0.8f);
    }
    // An index without a recipe yields empty samples. Effect rejects indices outside the table
    // before it gets here.
    default: return {};
  }
}

// ---------------------------------------------------------------- music

struct Song {
  const char* name;
  float bpm;
  // Together with bpm this fixes the track's length at four beats a bar: Home is 16 bars at 0.625
  // s a beat, or 40 s. MakeSong also places the breakdown by counting back from this number.
  int bars;
  int root;               // MIDI note of the key
  bool minor;
  std::array<int, 4> progression;  // scale degrees (0-based) per bar, repeating
  // Seeds the random numbers behind the melody, so changing it gives a different tune and keeping
  // it gives the same one again.
  int leadSeed;
  // How late the off-beats fall, as a fraction of a beat; 0 plays them straight.
  float swing;
};

// MusicTrack numbers tracks from 1, so type 1 is the first row.
const Song SONGS[MUSIC_TRACKS] = {
    {"Home", 96.0f, 16, 62, false, {0, 4, 5, 3}, 3, 0.0f},
    {"Main1", 124.0f, 16, 57, true, {0, 5, 2, 6}, 5, 0.08f},
    {"Main2", 112.0f, 16, 60, false, {0, 3, 4, 4}, 7, 0.0f},
    {"Main3", 132.0f, 20, 55, true, {0, 6, 5, 4}, 11, 0.05f},
};

// Turns a scale degree into a MIDI note and accepts degrees beyond one octave either way. In Home
// (root 62, major), degree 8 is 62 + 12 + 2 = 76 and degree -1 is 62 - 12 + 11 = 61.
int Degree(const Song& s, int degree) {
  static const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};
  // Rounds down for negative degrees, where plain division would round toward zero and leave d
  // negative, outside the tables. For -1 this gives octave -1 and d = 6.
  const int oct = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  const int d = degree - oct * 7;
  return s.root + 12 * oct + (s.minor ? MINOR[d] : MAJOR[d]);
}

// Composes the track bar by bar, layering pad, bass, drums, lead and arpeggio. Nothing here
// depends on time or outside state, so a given row produces the same notes on each run.
cp::AudioClip::Samples MakeSong(const Song& s) {
  const float beat = 60.0f / s.bpm;
  // MusicTrack works out the announced length with the same formula; the two have to change
  // together.
  const float length = beat * 4.0f * static_cast<float>(s.bars);
  Buffer b(length, true);
  std::uint32_t rng = static_cast<std::uint32_t>(s.leadSeed) * 2654435761u;
  auto rnd = [&rng](int n) {
    rng = rng * 1664525u + 1013904223u;
    // Uses the upper 16 bits because the low bits of such a generator repeat after short cycles.
    // The result lies in 0 to n - 1.
    return static_cast<int>((rng >> 16) % static_cast<std::uint32_t>(n));
  };
  // The melody: a motif of 8 eighths per bar, varied every other bar.
  std::array<int, 8> motif{};
  // Gives steps from -1 to 3, which the lead doubles so that it moves in thirds around the chord.
  for (auto& m : motif) m = rnd(5) - 1;
  for (int bar = 0; bar < s.bars; ++bar) {
    const float t0 = static_cast<float>(bar) * beat * 4.0f;
    const int chord = s.progression[static_cast<std::size_t>(bar % 4)];
    const bool intro = bar < 2;
    // The two bars before the final two: 12 and 13 of 16, or 16 and 17 of 20. Bass, drums and lead
    // thin out there and return to full for the ending.
    const bool breakdown = bar >= s.bars - 4 && bar < s.bars - 2;
    // Pad: the chord's triad, soft and wide.
    for (int k = 0; k < 3; ++k) {
      Voice v;
      v.wave = Wave::Triangle;
      // Steps of two degrees stack thirds, giving root, third and fifth an octave below the key's
      // register, panned left, centre and right.
      v.freq = Note(Degree(s, chord + 2 * k) - 12);
      v.start = t0;
      v.length = beat * 4.0f;
      v.attack = beat * 0.8f;
      v.release = beat * 0.8f;
      v.gain = 0.08f;
      v.lowpass = 1800;
      v.pan = static_cast<float>(k - 1) * 0.5f;
      v.vibratoHz = 4.5f;
      v.vibratoDepth = 0.08f;
      b.Add(v);
    }
    // Bass on the beats, with a passing note.
    for (int q = 0; q < 4; ++q) {
      if (breakdown && q % 2) continue;
      Voice v;
      v.wave = Wave::Saw;
      // The fourth beat takes the chord's fifth (four degrees up) and leads into the next bar; the
      // others play its root, two octaves down.
      v.freq = Note(Degree(s, chord + (q == 3 ? 4 : 0)) - 24);
      v.start = t0 + static_cast<float>(q) * beat;
      v.length = beat * 0.8f;
      v.gain = 0.22f;
      v.lowpass = 500;
      v.decay = beat * 0.9f;
      b.Add(v);
    }
    // Drums.
    if (!intro) {
      for (int q = 0; q < 4; ++q) {
        const float tq = t0 + static_cast<float>(q) * beat;
        // The breakdown drops the kick and halves the snare but keeps the hats, so the pulse
        // carries on.
        if (!breakdown && (q == 0 || q == 2)) b.Kick(tq, 0.55f);
        if (q == 1 || q == 3) b.Snare(tq, breakdown ? 0.15f : 0.3f);
        b.Hat(tq + beat * (0.5f + s.swing), 0.08f, q == 3);
        b.Hat(tq, 0.05f);
      }
    }
    // Lead: the motif on the chord, bells in the high octave.
    if (!intro) {
      for (int e = 0; e < 8; ++e) {
        // The rest moves one eighth earlier each bar: bar 2 is silent on eighths 2 and 7, bar 3 on
        // 1 and 6.
        if ((bar + e) % 5 == 4) continue;  // rests keep it breathing
        // In every second pair of bars (2 and 3, 6 and 7 and so on) eighths 1, 4 and 7 go up one
        // degree. A motif step of -1 on chord 0 gives -2, so Degree has to cope with negative
        // input.
        int deg = chord + motif[static_cast<std::size_t>(e)] * 2 + ((bar / 2) % 2 ? (e % 3 == 1 ? 1 : 0) : 0);
        // The last two eighths of each four-bar phrase settle on the chord's fifth, whatever the
        // motif says.
        if (bar % 4 == 3 && e >= 6) deg = chord + 4;
        // Odd eighths are delayed by the same swing as the off-beat hats, so both land together;
        // at swing 0.08 that is 0.58 of a beat.
        const float t = t0 + static_cast<float>(e) * beat * 0.5f + (e % 2 ? s.swing * beat : 0.0f);
        b.Bell(Note(Degree(s, deg) + 12), t, beat * 0.9f, breakdown ? 0.1f : 0.16f, e % 2 ? 0.35f : -0.35f);
      }
    }
    // An arpeggio sparkle every other bar.
    if (bar % 2 == 1) {
      // Climbs degrees 0, 2, 4 and 6 above the chord in eighths over the bar's last two beats, two
      // octaves up.
      for (int e = 0; e < 4; ++e)
        b.Bell(Note(Degree(s, chord + 2 * e) + 24), t0 + beat * (2.0f + 0.5f * static_cast<float>(e)), beat * 0.5f, 0.05f, 0.6f);
    }
  }
  // A delay of three quarters of a beat keeps the echoes in time at whatever tempo the song has.
  b.Echo(beat * 0.75f, 0.25f, 0.2f);
  return b.ToSamples(0.85f);
}

}  // namespace

// An index out of range gives an empty string rather than null, so the result can be used as text
// without a test.
const char* EffectName(int index) { return index >= 0 && index < EFFECT_COUNT ? NAMES[index] : ""; }

// Returns the same clip for repeated calls with one index, and null for an index out of range,
// which callers have to expect.
cp::ClipRef Effect(int index) {
  static std::array<cp::ClipRef, EFFECT_COUNT> cache;
  static std::mutex mutex;  // effects are asked for on worker threads too
  if (index < 0 || index >= EFFECT_COUNT) return nullptr;
  std::lock_guard lock(mutex);
  auto& c = cache[static_cast<std::size_t>(index)];
  // The length comes from SECONDS without running the recipe. The callback holds its own copy of
  // index, as it can outlive this call.
  if (!c) c = cp::AudioClip::Deferred(NAMES[index], ClipSeconds(SECONDS[index]), [index] { return Make(index); });
  return c;
}

cp::ClipRef ButtonClick() {
  constexpr float seconds = 0.08f;
  // No mutex is needed, because C++ initialises a local static once even when threads race for it.
  // The lambda can use seconds without capturing it because it is constexpr.
  static cp::ClipRef c = cp::AudioClip::Deferred("Default", ClipSeconds(seconds), [] {
    Buffer b(seconds);
    b.Add(Sweep(Wave::Sine, 1500, 900, 0, 0.04f, 0.6f, 0.012f));
    b.Add(NoiseBurst(0, 0.008f, 0.25f, 6000, 0.002f));
    return b.ToSamples(0.7f);
  });
  return c;
}

// Tracks are numbered from 1, so 0 gives null just like a number past the last track.
cp::ClipRef MusicTrack(int type) {
  static std::array<cp::ClipRef, MUSIC_TRACKS> cache;
  static std::mutex mutex;
  if (type < 1 || type > MUSIC_TRACKS) return nullptr;
  std::lock_guard lock(mutex);
  auto& c = cache[static_cast<std::size_t>(type - 1)];
  if (!c) {
    // s refers into the static SONGS table, not to a local copy, which is why the callback may
    // keep a reference to it after this function returns.
    const Song& s = SONGS[type - 1];
    c = cp::AudioClip::Deferred(s.name, ClipSeconds(60.0f / s.bpm * 4.0f * static_cast<float>(s.bars)), [&s] {
      // Tracks are made one after the other: each needs several times its size in working buffers
      // while it is made, and the one asked for first is then not slowed by the others.
      static std::mutex making;
      std::lock_guard one(making);
      return MakeSong(s);
    });
  }
  return c;
}

// Clamps the range to existing tracks, so MusicTrack can't return null inside the loop: a request
// for 0 to 2 prefetches 1 and 2. If first exceeds last, nothing happens.
void PrefetchMusic(int first, int last) {
  for (int t = std::max(first, 1); t <= std::min(last, MUSIC_TRACKS); ++t) MusicTrack(t)->Prefetch();
}

// Asks for the samples of the effects and the click one after another on the calling thread. Music
// is left to PrefetchMusic.
void MakeEffects() {
  for (int i = 0; i < EFFECT_COUNT; ++i) Effect(i)->samples();
  ButtonClick()->samples();
}


}  // namespace content::sound
