#include "shell/ShellAudio.h"

#include "platform/core/Log.h"
#include "progress/CPlayerPrefs.h"
#include "shell/Sound.h"
#if __has_include("shell/Music.h")
#include "shell/Music.h"
#define CHAINPOP_HAS_MUSIC 1
#endif

namespace shell_audio {

namespace {

constexpr const char* SOUND_KEY = "sound_enabled";
constexpr const char* MUSIC_KEY = "music_enabled";

template <typename S>
void Click(S* s) {
  if constexpr (requires { s->PlayButton(); }) s->PlayButton();
}

template <typename S>
bool SoundOn(S*) {
  if constexpr (requires { S::IsEnabled(); }) return S::IsEnabled();
  else return CPlayerPrefs::GetBool(SOUND_KEY, true);
}

template <typename S>
void SetSoundOn(S* s, bool on) {
  if constexpr (requires { s->SetEnabled(on); }) {
    if (s) {
      s->SetEnabled(on);
      return;
    }
  }
  CPlayerPrefs::SetBool(SOUND_KEY, on);
}

#ifdef CHAINPOP_HAS_MUSIC
template <typename M>
bool MusicOn(M*) {
  if constexpr (requires { M::IsEnabled(); }) return M::IsEnabled();
  else return CPlayerPrefs::GetBool(MUSIC_KEY, true);
}
template <typename M>
void SetMusicOn(M* m, bool on) {
  if constexpr (requires { m->SetEnabled(on, true); }) {
    if (m) {
      m->SetEnabled(on, true);
      return;
    }
  }
  CPlayerPrefs::SetBool(MUSIC_KEY, on);
}
template <typename M>
void PlayTrack(M* m, int index) {
  if constexpr (requires { m->Play(M::Type::Main1); }) {
    if (!m) return;
    const typename M::Type tracks[3] = {M::Type::Main1, M::Type::Main2, M::Type::Main3};
    m->Play(tracks[index < 0 || index > 2 ? 0 : index]);
  } else {
    cp::log::Info("music: level track {}", index + 1);
  }
}
#endif

}  // namespace

void PlayClick() { Click(Sound::instance); }
bool SoundEnabled() { return SoundOn(Sound::instance); }
void SetSoundEnabled(bool on) { SetSoundOn(Sound::instance, on); }

#ifdef CHAINPOP_HAS_MUSIC
bool MusicEnabled() { return MusicOn(Music::instance); }
void SetMusicEnabled(bool on) { SetMusicOn(Music::instance, on); }
void PlayLevelTrack(int index) { PlayTrack(Music::instance, index); }
#else
bool MusicEnabled() { return CPlayerPrefs::GetBool(MUSIC_KEY, true); }
void SetMusicEnabled(bool on) { CPlayerPrefs::SetBool(MUSIC_KEY, on); }
void PlayLevelTrack(int index) { cp::log::Info("music: level track Main{}", index + 1); }
#endif

}  // namespace shell_audio
