#include "shell/ButtonSoundToggle.h"

#include "progress/CPlayerPrefs.h"
#include "shell/Sound.h"

void ButtonSoundToggle::Start() {
  TButton::Start();
  SetIsOn(Sound::IsEnabled());
}

void ButtonSoundToggle::OnButtonClick() {
  TButton::OnButtonClick();
  if (Sound::instance) {
    Sound::instance->SetEnabled(IsOn());
    Sound::instance->PlayButton(Sound::Button::Default);
  } else {
    CPlayerPrefs::SetBool(Sound::PREF_KEY, IsOn());
  }
}
