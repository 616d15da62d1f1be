/*
 * Forwards audio requests to the Sound and Music instances. A switch changed while its player is
 * absent is still stored, so the player reads the new value later.
 */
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

namespace {
constexpr Music::Type TRACKS[3] = {Music::Type::Main1, Music::Type::Main2, Music::Type::Main3};

bool IsLevelTrack(Music::Type type) { return type == Music::Type::Main1 || type == Music::Type::Main2 || type == Music::Type::Main3; }
}  // namespace

Music::Type LevelTrack(int level) {
  // The second % 3 keeps the index in 0..2 for levels below 1: level 4 gives 0, and level 0 gives
  // (-1 + 3) % 3 = 2, Main3.
  const int i = ((level - 1) % 3 + 3) % 3;
  return TRACKS[i];
}

void PlayLevelTrack(int index) {
  if (!Music::instance) return;
  if (Music::instance->isPlaying() && IsLevelTrack(Music::instance->currentType)) return;
  // An index outside 0..2 falls back to Main1.
  Music::instance->Play(TRACKS[index < 0 || index > 2 ? 0 : index]);
}

}  // namespace shell_audio
