#pragma once
// Plays clips for its object: one main clip (music, loops) and any number of one-shots. Whether
// it is playing is worked out in game time, so it reads the same with a device, silent and
// headless. Muting silences what is already playing, one-shots included.
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/Component.h"

namespace cp {

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  ClipRef clip;
  bool loop = false;

  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // Starts the main clip from its start (restarting it if it plays).
  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays a clip once over whatever plays, at volume × volumeScale.
  void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1.0f);
  // One-shots still sounding (game time).
  int activeOneShots() const;

 private:
  struct Shot {
    VoiceId voice;
    double ends;
    float scale;
  };
  float Effective(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  void Prune();
  double Now() const;

  float volume_ = 1.0f;
  bool mute_ = false;
  VoiceId main_ = 0;
  bool playing_ = false;
  double started_ = 0.0;
  ClipRef playingClip_;
  bool playingLoop_ = false;
  std::vector<Shot> shots_;
};

}  // namespace cp
