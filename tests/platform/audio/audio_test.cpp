// Audio sources in game time, the recorder's mix and WAV file, and the device back end opening
// (or failing to open) through SDL2_mixer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"

namespace {

// A clip of `seconds` holding one value on both channels.
cp::ClipRef Constant(double seconds, std::int16_t value) {
  const auto frames = static_cast<std::size_t>(seconds * cp::AudioClip::SAMPLE_RATE);
  return cp::AudioClip::FromSamples("constant", cp::AudioClip::Samples(frames * 2, value));
}

// Records everything the engine's sources play, one frame of sound per engine frame.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = std::make_unique<cp::RecordingBackend>(std::make_unique<cp::SilentBackend>());
    recorder = r.get();
    cp::audio::SetBackend(std::move(r));
    engine.OnFrameEnd([](cp::Engine&) { cp::audio::Backend().Advance(cp::FRAME_SECONDS); });
    source = &engine.scene().CreateObject("Speaker").Add<cp::AudioSource>();
  }
  void TearDown() override { cp::audio::SetBackend(nullptr); }
  // Seconds of sound mixed so far: where a sound played now starts.
  double Mixed() const { return static_cast<double>(recorder->recorded().size() / 2) / cp::AudioClip::SAMPLE_RATE; }
  // The left sample at t seconds into the recording.
  std::int16_t At(double t) const {
    return recorder->recorded()[2 * static_cast<std::size_t>(t * cp::AudioClip::SAMPLE_RATE)];
  }

  cp::Engine engine;
  cp::RecordingBackend* recorder = nullptr;
  cp::AudioSource* source = nullptr;
};

TEST_F(AudioTest, OneShotsMixAtTheirVolumeAndEndInGameTime) {
  engine.Step();
  const double start = Mixed();
  source->SetVolume(0.5f);
  source->PlayOneShot(Constant(0.1, 8000));
  source->PlayOneShot(Constant(0.05, 4000), 0.5f);
  EXPECT_EQ(source->activeOneShots(), 2);
  for (int i = 0; i < 4; ++i) engine.Step();  // 1/15 s
  EXPECT_EQ(source->activeOneShots(), 1);
  for (int i = 0; i < 8; ++i) engine.Step();  // 0.2 s
  EXPECT_EQ(source->activeOneShots(), 0);
  // Frame n mixes the sound of [n/60, (n+1)/60): 13 frames so far.
  ASSERT_EQ(recorder->recorded().size(), static_cast<std::size_t>(13.0 / 60.0 * cp::AudioClip::SAMPLE_RATE) * 2);
  // 8000 × 0.5 and 4000 × 0.5 × 0.5, on the master bus.
  EXPECT_NEAR(At(start + 0.01), (4000 + 1000) * cp::audio::MASTER_GAIN, 2);
  EXPECT_NEAR(At(start + 0.07), 4000 * cp::audio::MASTER_GAIN, 2);
  EXPECT_EQ(At(start + 0.12), 0);
}

TEST_F(AudioTest, LoopingMainClipPlaysOnAndMuteSilencesIt) {
  source->clip = Constant(0.05, 1000);
  source->loop = true;
  source->Play();
  for (int i = 0; i < 12; ++i) engine.Step();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(At(0.17), 1000 * cp::audio::MASTER_GAIN, 2);  // well past the clip's length
  source->SetMute(true);
  for (int i = 0; i < 6; ++i) engine.Step();
  EXPECT_TRUE(source->isPlaying());  // muted is still playing
  EXPECT_EQ(At(0.25), 0);
  source->SetMute(false);
  source->loop = false;
  source->Play();  // restarts, once this time
  const double started = Mixed();
  for (int i = 0; i < 6; ++i) engine.Step();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_NEAR(At(started + 0.02), 1000 * cp::audio::MASTER_GAIN, 2);
  EXPECT_EQ(At(started + 0.08), 0);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, RecordingIsWrittenAsAStereoWav) {
  source->PlayOneShot(Constant(0.05, 1234));
  for (int i = 0; i < 6; ++i) engine.Step();
  const std::string path = testing::TempDir() + "/audio_test.wav";
  std::string error;
  ASSERT_TRUE(recorder->WriteWav(path, error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 44 + recorder->recorded().size() * 2);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(static_cast<unsigned char>(bytes[22]), 2);  // channels
  EXPECT_EQ(bytes.substr(36, 4), "data");
  // The first sound comes out after the limiter's look-ahead.
  const std::size_t at = 44 + 4 * (cp::Limiter::LOOK_AHEAD - 1);
  const auto first = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8));
  EXPECT_NEAR(first, 1234 * cp::audio::MASTER_GAIN, 2);
  EXPECT_FALSE(recorder->WriteWav("/nonexistent-folder/a.wav", error));
  EXPECT_NE(error.find("/nonexistent-folder/a.wav"), std::string::npos);
}

// A made-on-demand clip that counts its makes; each make gives the same samples.
cp::ClipRef Counted(int& makes, double seconds, std::int16_t value) {
  return cp::AudioClip::Deferred("counted", seconds, [&makes, seconds, value] {
    ++makes;
    return cp::AudioClip::Samples(static_cast<std::size_t>(seconds * cp::AudioClip::SAMPLE_RATE) * 2, value);
  });
}

TEST_F(AudioTest, AReleasedClipPlaysOnWhereItPlaysAndIsMadeAgainWhenNeeded) {
  int makes = 0;
  cp::ClipRef track = Counted(makes, 0.05, 2000);
  EXPECT_TRUE(track->Release());  // nothing made: nothing to let go
  source->clip = track;
  source->loop = true;
  source->Play();
  EXPECT_EQ(makes, 1);
  EXPECT_TRUE(track->Release());
  EXPECT_EQ(track->Resident(), nullptr);
  for (int i = 0; i < 12; ++i) engine.Step();
  EXPECT_NEAR(At(0.17), 2000 * cp::audio::MASTER_GAIN, 2);  // the voice holds its samples, looping on
  EXPECT_EQ(makes, 1);
  source->Stop();
  EXPECT_EQ(track->samples().size(), static_cast<std::size_t>(0.05 * cp::AudioClip::SAMPLE_RATE) * 2);
  EXPECT_EQ(makes, 2);
  EXPECT_EQ(track->Resident(), track->Hold());
  // Clips made from samples have nothing to make them again with.
  EXPECT_FALSE(Constant(0.05, 1)->Release());
}

TEST(MixerBackend, OpensOnADeviceAndSaysWhyWhenThereIsNone) {
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  const std::string previous = saved ? saved : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string error;
  EXPECT_EQ(cp::MixerBackend::Open(error), nullptr);
  EXPECT_FALSE(error.empty());

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  error.clear();
  auto mixer = cp::MixerBackend::Open(error);
  if (saved) setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(mixer, nullptr) << error;
  const cp::VoiceId v = mixer->Play(Constant(0.2, 500), 0.5f, false);
  EXPECT_NE(v, 0u);
  mixer->SetVolume(v, 0.1f);
  mixer->Stop(v);
  EXPECT_EQ(mixer->Play(nullptr, 1.0f, false), 0u);

  // A clip still being made (a music track) does not hold up the frame that plays it: its voice
  // is there at once and starts at the first frame after the samples are.
  std::promise<void> go;
  std::shared_future<void> gate = go.get_future().share();
  cp::ClipRef slow = cp::AudioClip::Deferred("slow", 0.2, [gate] {
    gate.wait_for(std::chrono::seconds(20));
    return cp::AudioClip::Samples(static_cast<std::size_t>(0.2 * cp::AudioClip::SAMPLE_RATE) * 2, 300);
  });
  const cp::VoiceId waiting = mixer->Play(slow, 0.5f, true);
  EXPECT_NE(waiting, 0u);
  EXPECT_FALSE(slow->ready());
  go.set_value();
  EXPECT_FALSE(slow->samples().empty());
  mixer->SetVolume(waiting, 0.2f);
  mixer->Advance(cp::FRAME_SECONDS);
  // Let go while the device plays it, the clip's samples stay with the device until it stops;
  // played again, it is made again.
  EXPECT_TRUE(slow->Release());
  for (int i = 0; i < 3; ++i) {
    mixer->Advance(cp::FRAME_SECONDS);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  mixer->Stop(waiting);
  mixer->Advance(cp::FRAME_SECONDS);
  const cp::VoiceId again = mixer->Play(slow, 0.5f, false);
  EXPECT_NE(again, 0u);
  EXPECT_FALSE(slow->samples().empty());
  mixer->Advance(cp::FRAME_SECONDS);
  mixer->Stop(again);
}

}  // namespace
