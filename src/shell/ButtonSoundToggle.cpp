/*
 * Ties a two-state button to the sound switch, storing the choice directly when no Sound instance
 * exists to take it.
 */
#include "shell/ButtonSoundToggle.h"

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
    Sound::StoreEnabled(IsOn());
  }
}
