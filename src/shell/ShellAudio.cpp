#include "shell/ShellAudio.h"

#include "shell/Music.h"
#include "shell/Sound.h"

namespace shell_audio {

void PlayClick() {
  if (Sound::instance) Sound::instance->PlayButton();
}

bool SoundEnabled() { return Sound::IsEnabled(); }

void SetSoundEnabled(bool on) {
  if (Sound::instance) Sound::instance->SetEnabled(on);
  else Sound::StoreEnabled(on);
}

bool MusicEnabled() { return Music::IsEnabled(); }

void SetMusicEnabled(bool on) {
  if (Music::instance) Music::instance->SetEnabled(on, true);
  else Music::StoreEnabled(on);
}

void PlayLevelTrack(int index) {
  static constexpr Music::Type TRACKS[3] = {Music::Type::Main1, Music::Type::Main2, Music::Type::Main3};
  if (Music::instance) Music::instance->Play(TRACKS[index < 0 || index > 2 ? 0 : index]);
}

}  // namespace shell_audio
