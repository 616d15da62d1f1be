/*
 * Turns play, stop, volume and mute into voice calls on the current back end, and judges from
 * scene time and clip length what still sounds. One voice id serves the main clip, and each
 * one-shot is kept with its end time and scale.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace cp {

AudioSource::~AudioSource() {
  AudioBackend& b = audio::Backend();
  if (main_) b.Stop(main_);
  for (auto& s : shots_) b.Stop(s.voice);
}

double AudioSource::Now() const { return scene().time(); }

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioBackend& b = audio::Backend();
  if (main_) b.SetVolume(main_, Effective(1.0f));
  for (auto& s : shots_) b.SetVolume(s.voice, Effective(s.scale));
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  // Sends the unchanged volume again, so that Effective() applies the new mute state to every
  // voice held.
  SetVolume(volume_);
}

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  main_ = audio::Backend().Play(clip, Effective(1.0f), loop);
  // Set even when the back end returned 0, so isPlaying() follows game time alone.
  playing_ = true;
  started_ = Now();
  // clip and loop are public and may change during play, so isPlaying() reads these copies.
  playingClip_ = clip;
  playingLoop_ = loop;
}

void AudioSource::Stop() {
  if (main_) audio::Backend().Stop(main_);
  main_ = 0;
  playing_ = false;
  playingClip_.reset();
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !playingClip_) return false;
  return playingLoop_ || Now() - started_ < playingClip_->length();
}

// Runs only when a new one-shot starts, which is why activeOneShots() checks the end times itself.
void AudioSource::Prune() {
  const double now = Now();
  std::erase_if(shots_, [now](const Shot& s) { return s.ends <= now; });
}

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
  if (!oneShot) return;
  Prune();
  const VoiceId v = audio::Backend().Play(oneShot, Effective(volumeScale), false);
  if (v) shots_.push_back({v, Now() + oneShot->length(), volumeScale});
}

int AudioSource::activeOneShots() const {
  const double now = Now();
  return static_cast<int>(std::count_if(shots_.begin(), shots_.end(), [now](const Shot& s) { return s.ends > now; }));
}

}  // namespace cp
