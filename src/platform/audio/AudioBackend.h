#pragma once
// Where sounds go: the SDL2_mixer device, nowhere (headless, or no device), or a recorder that
// mixes in game time and writes a WAV file. One back end serves the run; audio sources talk to it
// through voice ids.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Limiter.h"

namespace cp {

using VoiceId = std::uint64_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a clip; 0 when it cannot play (no free channel, no samples).
  virtual VoiceId Play(const ClipRef& clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Game time passed (once per frame); the recorder mixes that much sound.
  virtual void Advance(double /*seconds*/) {}
  virtual const char* name() const = 0;
  // Whether what is played is heard or recorded (false: clips need no samples).
  virtual bool plays() const { return true; }
};

// Plays nothing.
class SilentBackend : public AudioBackend {
 public:
  VoiceId Play(const ClipRef&, float, bool) override { return ++next_; }
  void Stop(VoiceId) override {}
  void SetVolume(VoiceId, float) override {}
  const char* name() const override { return "silent"; }
  bool plays() const override { return false; }

 private:
  VoiceId next_ = 0;
};

// The sound device through SDL2_mixer. Open() returns null (with the reason in `error`) when
// there is no device; the caller then runs silent. A clip whose samples are still being made (a
// music track) is not waited for: it starts at the first frame after they are ready, so a frame
// never stalls on sound.
class MixerBackend : public AudioBackend {
 public:
  static std::unique_ptr<MixerBackend> Open(std::string& error);
  ~MixerBackend() override;
  VoiceId Play(const ClipRef& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Advance(double seconds) override;
  const char* name() const override { return "mixer"; }

 private:
  MixerBackend() = default;
  struct Chunk;
  // A voice waiting for its clip's samples.
  struct Waiting {
    VoiceId id;
    ClipRef clip;
    float volume;
    bool loop;
  };
  Chunk* ChunkFor(const ClipRef& clip);
  // Frees the chunks of clips that let their samples go, once no channel plays them.
  void FreeReleasedChunks();
  int ChannelOf(VoiceId voice) const;
  // Plays a ready clip as voice `id`; false when no channel takes it.
  bool Start(VoiceId id, const ClipRef& clip, float volume, bool loop);
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<VoiceId> channelVoice_;
  std::vector<Waiting> waiting_;
  // Its own range of ids: sources may still hold ids of the silent back end it replaced.
  VoiceId next_ = VoiceId{1} << 40;
  int deviceRate_ = 0, deviceChannels_ = 0;
  std::uint16_t deviceFormat_ = 0;
  std::unique_ptr<Limiter> limiter_;  // the master bus on the device's mix
};

// Mixes everything played, in game time, into memory (and forwards to an inner back end so the
// device still plays in a window).
class RecordingBackend : public AudioBackend {
 public:
  explicit RecordingBackend(std::unique_ptr<AudioBackend> inner) : inner_(std::move(inner)) {}
  VoiceId Play(const ClipRef& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Advance(double seconds) override;
  const char* name() const override { return "recorder"; }

  const std::vector<std::int16_t>& recorded() const { return out_; }
  // 16-bit stereo PCM WAV; false with a message when the file cannot be written.
  bool WriteWav(const std::string& path, std::string& error) const;

 private:
  struct Voice {
    VoiceId id, innerId;
    ClipRef clip;
    AudioClip::SharedSamples samples;  // held: the clip may let its own go while this plays
    std::size_t frame = 0;
    float volume;
    bool loop;
  };
  std::unique_ptr<AudioBackend> inner_;
  std::vector<Voice> voices_;
  std::vector<std::int16_t> out_;
  Limiter limiter_;
  double time_ = 0.0;
  std::size_t framesDone_ = 0;
  VoiceId next_ = 0;
};

namespace audio {
// The run's back end (silent until one is set).
AudioBackend& Backend();
void SetBackend(std::unique_ptr<AudioBackend> backend);
}  // namespace audio

}  // namespace cp
