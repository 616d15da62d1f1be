/*
 * Holds the run's one back end and implements two kinds: one plays clips on SDL2_mixer channels,
 * the other mixes them itself into 16-bit stereo. In the mixer, Play starts a clip whose samples
 * are ready and queues one whose samples are not; Advance later starts the queued ones, so it has
 * to be called regularly. channelVoice_ ties voice ids to channels, while the recorder keeps the
 * inner back end's id beside its own. The recording grows only in Advance, and WriteWav saves what
 * has been mixed so far.
 */
#include "platform/audio/AudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>

#include "platform/audio/Limiter.h"
#include "platform/core/Log.h"

namespace cp {

namespace audio {
namespace {
// Built on the first call, so a back end exists whatever the order of static initialisation. The
// slot is never null, because SetBackend turns null into a silent back end.
std::unique_ptr<AudioBackend>& Slot() {
  static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentBackend>();
  return backend;
}
}  // namespace
AudioBackend& Backend() { return *Slot(); }
// The old back end is destroyed here, so a reference kept from Backend() must not be used
// afterwards.
void SetBackend(std::unique_ptr<AudioBackend> backend) {
  Slot() = backend ? std::move(backend) : std::make_unique<SilentBackend>();
}
}  // namespace audio

// ---------------------------------------------------------------- mixer

namespace {
// A voice's volume on the device, with the master bus's headroom.
int MixVolume(float volume) {
  // Adding 0.5 before the cast rounds to the nearest step: volume 1.0 gives 0.6 * 128 + 0.5 =
  // 77.3, so 77.
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * audio::MASTER_GAIN * MIX_MAX_VOLUME + 0.5f);
}

// ALSA prints its own complaints to stderr while SDL looks for a device; the game says in one line
// of its own what happened, so ALSA's printer is replaced by a silent one (when ALSA is there at
// all; the library is looked up at run time, as SDL does).
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
  static bool done = false;
  if (done) return;
  // Set before the lookup, so a missing library is not searched for again.
  done = true;
  void* lib = ::dlopen("libasound.so.2", RTLD_LAZY);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(lib, "snd_lib_error_set_handler"))) set(&SilentAlsaError);
  // The library stays loaded: SDL uses the same copy.
}
}  // namespace

// Ties a Mix_Chunk to the memory it plays from, which must outlive it. chunks_ holds these by
// pointer, so the address ChunkFor returns survives the vector growing.
struct MixerBackend::Chunk {
  ClipRef clip;
  AudioClip::SharedSamples samples;  // the chunk plays from these (unless converted)
  std::vector<std::uint8_t> converted;  // when the device format differs from the clip's
  Mix_Chunk* chunk = nullptr;
};

std::unique_ptr<MixerBackend> MixerBackend::Open(std::string& error) {
  QuietenAlsa();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(AudioClip::SAMPLE_RATE, AUDIO_S16SYS, AudioClip::CHANNELS, 1024) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerBackend> m(new MixerBackend());
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The device may settle on another format than the one asked for. What it reports decides
  // whether ChunkFor converts and whether the limiter is hooked in.
  Mix_QuerySpec(&rate, &format, &channels);
  m->deviceRate_ = rate;
  m->deviceFormat_ = format;
  m->deviceChannels_ = channels;
  const int count = Mix_AllocateChannels(32);
  // The device's mix goes through the limiter (mixer's thread) when it is in the clips' format.
  if (format == AUDIO_S16SYS && channels == AudioClip::CHANNELS) {
    m->limiter_ = std::make_unique<Limiter>(audio::CEILING, 0.1f, rate);
    Mix_SetPostMix(
        [](void* limiter, Uint8* stream, int len) {
          // len is in bytes and a stereo frame takes 4 of them, so a buffer of 4096 bytes is 1024
          // frames.
          static_cast<Limiter*>(limiter)->Process(reinterpret_cast<std::int16_t*>(stream),
                                                 static_cast<std::size_t>(len) / (2 * sizeof(std::int16_t)));
        },
        m->limiter_.get());
  }
  // One slot per channel granted, holding the id last started there, or 0 for none.
  m->channelVoice_.assign(static_cast<std::size_t>(count), 0);
  return m;
}

// The order matters: playback halts before the chunks and their samples go, and the post-mix hook
// is removed while limiter_ still exists, because the audio thread calls into it.
MixerBackend::~MixerBackend() {
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  for (auto& c : chunks_)
    if (c->chunk) Mix_FreeChunk(c->chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Keeps one chunk per clip, matched by pointer, so a replay skips the conversion. Empty samples or
// a failed conversion return null and store nothing, so a later call tries again. Hold() does not
// wait for a make here as long as Start is given a ready clip.
MixerBackend::Chunk* MixerBackend::ChunkFor(const ClipRef& clip) {
  for (auto& c : chunks_)
    if (c->clip == clip) return c.get();
  auto c = std::make_unique<Chunk>();
  c->clip = clip;
  c->samples = clip->Hold();
  const auto& s = *c->samples;
  if (s.empty()) return nullptr;
  auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(s.data()));
  Uint32 len = static_cast<Uint32>(s.size() * sizeof(std::int16_t));
  if (deviceRate_ != AudioClip::SAMPLE_RATE || deviceFormat_ != AUDIO_S16SYS || deviceChannels_ != AudioClip::CHANNELS) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, AudioClip::CHANNELS, AudioClip::SAMPLE_RATE, deviceFormat_,
                          static_cast<Uint8>(deviceChannels_), deviceRate_) < 0)
      return nullptr;
    // SDL converts in place and the data may grow on the way, so the buffer is sized for the
    // largest stage first: 1000 bytes with a len_mult of 2 need 2000. It is cut to len_cvt
    // afterwards.
    c->converted.resize(static_cast<std::size_t>(len) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c->converted.data(), bytes, len);
    cvt.buf = c->converted.data();
    cvt.len = static_cast<int>(len);
    if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
    c->converted.resize(static_cast<std::size_t>(cvt.len_cvt));
    bytes = c->converted.data();
    len = static_cast<Uint32>(cvt.len_cvt);
  }
  c->chunk = Mix_QuickLoad_RAW(bytes, len);
  if (!c->chunk) return nullptr;
  chunks_.push_back(std::move(c));
  return chunks_.back().get();
}

// Idle slots hold 0, so voice 0 has to be ruled out, or it would match the first idle channel.
int MixerBackend::ChannelOf(VoiceId voice) const {
  for (std::size_t i = 0; i < channelVoice_.size(); ++i)
    if (channelVoice_[i] == voice && voice != 0) return static_cast<int>(i);
  return -1;
}

VoiceId MixerBackend::Play(const ClipRef& clip, float volume, bool loop) {
  if (!clip) return 0;
  if (!clip->ready()) {
    clip->Prefetch();
    waiting_.push_back({++next_, clip, volume, loop});
    return next_;
  }
  // next_ moves on only once the clip has started, so a failed start uses up no id.
  const VoiceId id = next_ + 1;
  if (!Start(id, clip, volume, loop)) return 0;
  next_ = id;
  return id;
}

bool MixerBackend::Start(VoiceId id, const ClipRef& clip, float volume, bool loop) {
  Chunk* c = ChunkFor(clip);
  if (!c) return false;
  // Channel -1 asks for any free one. The last argument counts repeats, so 0 plays once and -1
  // loops without end.
  const int ch = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= static_cast<int>(channelVoice_.size())) return false;
  // A channel keeps the volume of its previous sound, so each start sets it anew.
  Mix_Volume(ch, MixVolume(volume));
  // This overwrites the id of a voice that finished here, so a late Stop for the old id finds no
  // channel and leaves the new sound alone.
  channelVoice_[static_cast<std::size_t>(ch)] = id;
  return true;
}

void MixerBackend::FreeReleasedChunks() {
  std::erase_if(chunks_, [](const std::unique_ptr<Chunk>& c) {
    // The pointers are equal only while the clip still holds the very samples this chunk was built
    // from; null or a remade set means they were let go.
    if (c->clip->Resident() == c->samples) return false;
    // Mix_QuickLoad_RAW plays from the samples themselves: free them only when no channel does.
    const int channels = Mix_AllocateChannels(-1);
    // Asking for -1 channels above only reads the count. Mix_GetChunk can still name a chunk that
    // has finished, so Mix_Playing is asked too.
    for (int ch = 0; ch < channels; ++ch)
      if (Mix_Playing(ch) && Mix_GetChunk(ch) == c->chunk) return false;
    Mix_FreeChunk(c->chunk);
    return true;
  });
}

// The elapsed time is ignored because the device keeps its own pace. Released chunks are freed
// before the early return, so that happens even when no voice waits.
void MixerBackend::Advance(double) {
  FreeReleasedChunks();
  if (waiting_.empty()) return;
  std::vector<Waiting> still;
  for (Waiting& w : waiting_) {
    if (w.clip->ready()) Start(w.id, w.clip, w.volume, w.loop);
    else still.push_back(std::move(w));
  }
  waiting_ = std::move(still);
}

void MixerBackend::Stop(VoiceId voice) {
  // A voice still waiting must leave the queue too, or it would start after being stopped.
  std::erase_if(waiting_, [voice](const Waiting& w) { return w.id == voice; });
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  channelVoice_[static_cast<std::size_t>(ch)] = 0;
}

void MixerBackend::SetVolume(VoiceId voice, float volume) {
  for (Waiting& w : waiting_)
    if (w.id == voice) w.volume = volume;
  const int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

// ---------------------------------------------------------------- recorder

VoiceId RecordingBackend::Play(const ClipRef& clip, float volume, bool loop) {
  if (!clip) return 0;
  // Hold() waits for a deferred clip to be made, so the recording has the sound from the game time
  // it was played at, however slow the worker is. The inner id may be 0; the voice is recorded all
  // the same.
  Voice v{++next_, inner_ ? inner_->Play(clip, volume, loop) : 0, clip, clip->Hold(), 0, volume, loop};
  if (v.samples->empty()) return 0;
  voices_.push_back(v);
  return v.id;
}

void RecordingBackend::Stop(VoiceId voice) {
  for (auto it = voices_.begin(); it != voices_.end(); ++it)
    if (it->id == voice) {
      if (inner_) inner_->Stop(it->innerId);
      voices_.erase(it);
      return;
    }
}

void RecordingBackend::SetVolume(VoiceId voice, float volume) {
  for (auto& v : voices_)
    if (v.id == voice) {
      v.volume = volume;
      if (inner_) inner_->SetVolume(v.innerId, volume);
    }
}

void RecordingBackend::Advance(double seconds) {
  if (inner_) inner_->Advance(seconds);
  time_ += seconds;
  // Whole sample frames up to the game time, counted from the start so frames never drift.
  const auto target = static_cast<std::size_t>(std::floor(time_ * AudioClip::SAMPLE_RATE + 1e-6));
  // A step of 1/60 s is 735 frames, and the 1e-6 above keeps a sum just short of a whole frame
  // from losing it. Time too short for a frame stays in time_ for the next call.
  if (target <= framesDone_) return;
  const std::size_t n = target - framesDone_;
  // 32-bit sums let loud voices add up past the 16-bit range without wrapping; the limiter brings
  // them down later.
  std::vector<std::int32_t> acc(n * 2, 0);
  for (auto& v : voices_) {
    const auto& s = *v.samples;
    const std::size_t frames = s.size() / 2;
    // The gain is fixed point with 15 fraction bits: full volume is 19660, so a sample of 10000
    // becomes 10000 * 19660 >> 15 = 5999.
    const auto gain = static_cast<std::int32_t>(std::clamp(v.volume, 0.0f, 1.0f) * audio::MASTER_GAIN * 32768.0f);
    for (std::size_t i = 0; i < n; ++i) {
      if (v.frame >= frames) {
        if (!v.loop) break;
        v.frame = 0;
      }
      acc[2 * i] += (s[2 * v.frame] * gain) >> 15;
      acc[2 * i + 1] += (s[2 * v.frame + 1] * gain) >> 15;
      ++v.frame;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.frame >= v.samples->size() / 2; });
  // The master bus, as on the device.
  std::vector<float> mix(acc.size());
  for (std::size_t i = 0; i < acc.size(); ++i) mix[i] = static_cast<float>(acc[i]) / 32768.0f;
  // The limiter carries its state from call to call, so the blocks join without a seam.
  limiter_.Process(mix.data(), n);
  out_.reserve(out_.size() + n * 2);
  // The limiter clamps to 0.89, so the largest value is 29163 and the cast cannot overflow.
  for (float m : mix) out_.push_back(static_cast<std::int16_t>(std::lround(m * 32767.0f)));
  framesDone_ = target;
}

bool RecordingBackend::WriteWav(const std::string& path, std::string& error) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = path + ": cannot write the WAV file";
    return false;
  }
  const auto dataBytes = static_cast<std::uint32_t>(out_.size() * 2);
  // WAV numbers are little-endian, and shifting the bytes out gives that order on any host: 44100
  // is written as 44 AC 00 00.
  auto u32 = [&](std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  std::fwrite("RIFF", 1, 4, f);
  // The size counts what follows this field: 4 bytes of WAVE, 24 of format block and 8 of data
  // header make 36, plus the samples.
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(2);
  u32(AudioClip::SAMPLE_RATE);
  // Bytes per second, 44100 * 4 = 176400; it must change together with the frame size and sample
  // width below.
  u32(AudioClip::SAMPLE_RATE * 4);
  u16(4);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  for (std::int16_t s : out_) u16(static_cast<std::uint16_t>(s));
  const bool ok = std::fclose(f) == 0;
  if (!ok) error = path + ": cannot write the WAV file";
  return ok;
}

}  // namespace cp
