#pragma once
// The sound switch as a two-state button: it shows the stored switch before its first frame
// and flips it on click.
#include "shell/MyButton.h"

class ButtonSoundToggle : public TButton {
 public:
  void Start() override;
  void OnButtonClick() override;
};
