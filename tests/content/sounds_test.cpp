// The game's sounds know their length before they are made (a headless run never makes them),
// and mixed as the game mixes them they leave room: no effect is over full scale, the busiest
// moment stays under it, and a lone quiet effect is heard at its own level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "content/sound/Sounds.h"
#include "platform/audio/AudioBackend.h"

namespace {

TEST(Sounds, EveryEffectIsAsLongAsItSaidBeforeItWasMade) {
  for (int i = 0; i < content::sound::EFFECT_COUNT; ++i) {
    const cp::ClipRef clip = content::sound::Effect(i);
    ASSERT_NE(clip, nullptr) << i;
    const double said = clip->length();
    const auto frames = clip->samples().size() / cp::AudioClip::CHANNELS;
    EXPECT_EQ(said, static_cast<double>(frames) / cp::AudioClip::SAMPLE_RATE) << content::sound::EffectName(i);
    EXPECT_GT(frames, 0u) << content::sound::EffectName(i);
  }
  const cp::ClipRef click = content::sound::ButtonClick();
  EXPECT_EQ(click->length(), static_cast<double>(click->samples().size() / 2) / cp::AudioClip::SAMPLE_RATE);
  EXPECT_EQ(content::sound::Effect(content::sound::EFFECT_COUNT), nullptr);
}

int Peak(const cp::AudioClip::Samples& s, std::size_t from = 0) {
  int peak = 0;
  for (std::size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

TEST(Sounds, NoEffectReachesFullScaleOnItsOwn) {
  for (int i = 0; i < content::sound::EFFECT_COUNT; ++i)
    EXPECT_LT(Peak(content::sound::Effect(i)->samples()), 32000) << content::sound::EffectName(i);
  EXPECT_LT(Peak(content::sound::ButtonClick()->samples()), 32000);
}

// The mixer offline, as --record-audio runs it: `seconds` of whatever `play` starts.
template <typename Play>
cp::AudioClip::Samples Mix(double seconds, Play play) {
  cp::RecordingBackend mixer(nullptr);
  play(mixer);
  for (double t = 0; t < seconds; t += 1.0 / 60.0) mixer.Advance(1.0 / 60.0);
  return mixer.recorded();
}

TEST(Sounds, TheBusiestMomentStaysUnderFullScale) {
  // A level's track, a boss dying in a chain of explosions with the top compliment and the win,
  // and a double click at full volume (the home switches click twice).
  const auto mix = Mix(2.0, [](cp::RecordingBackend& m) {
    m.Play(content::sound::MusicTrack(2), 1.0f, true);
    for (int e : {2, 2, 4, 26, 24, 7, 15, 12, 19, 14, 11, 3, 0, 1, 9, 27}) m.Play(content::sound::Effect(e), 0.5f, false);
    m.Play(content::sound::ButtonClick(), 1.0f, false);
    m.Play(content::sound::ButtonClick(), 1.0f, false);
  });
  EXPECT_LE(Peak(mix), static_cast<int>(cp::audio::CEILING * 32767.0f) + 1);
}

TEST(Sounds, ALoneQuietEffectIsNotSquashed) {
  const cp::ClipRef shoot = content::sound::Effect(0);
  const auto mix = Mix(0.5, [&shoot](cp::RecordingBackend& m) { m.Play(shoot, 0.5f, false); });
  const double expected = Peak(shoot->samples()) * 0.5 * cp::audio::MASTER_GAIN;
  EXPECT_NEAR(Peak(mix), expected, expected * 0.01);
}

}  // namespace
