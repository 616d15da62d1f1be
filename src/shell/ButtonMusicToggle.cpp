/*
 * Shows the stored music switch and passes each click to the Music instance, or only stores it
 * when there is none.
 */
#include "shell/ButtonMusicToggle.h"

#include "shell/Music.h"
#include "shell/Sound.h"

void ButtonMusicToggle::Start() {
  TButton::Start();
  SetIsOn(Music::IsEnabled());
}

void ButtonMusicToggle::OnButtonClick() {
  TButton::OnButtonClick();
  if (Music::instance) Music::instance->SetEnabled(IsOn(), true);
  else Music::StoreEnabled(IsOn());
  if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}
