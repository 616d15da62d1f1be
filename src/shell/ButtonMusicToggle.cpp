#include "shell/ButtonMusicToggle.h"

#include "progress/CPlayerPrefs.h"
#include "shell/Music.h"
#include "shell/Sound.h"

void ButtonMusicToggle::Start() {
  TButton::Start();
  SetIsOn(Music::IsEnabled());
}

void ButtonMusicToggle::OnButtonClick() {
  TButton::OnButtonClick();
  if (Music::instance) Music::instance->SetEnabled(IsOn(), true);
  else CPlayerPrefs::SetBool(Music::PREF_KEY, IsOn());
  if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}
