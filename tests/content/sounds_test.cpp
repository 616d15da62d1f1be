// The game's sounds know their length before they are made (a headless run never makes them).
#include <gtest/gtest.h>

#include "content/sound/Sounds.h"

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

}  // namespace
