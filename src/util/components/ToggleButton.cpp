/*
 * Shows one of two buttons according to isOn and hides the other; either may be null.
 */
#include "util/components/ToggleButton.h"

#include "platform/scene/Object.h"
#include "platform/ui/Controls.h"

void ToggleButton::SetOn(bool value) {
  isOn = value;
  Show();
}

void ToggleButton::Show() {
  if (on) on->object().SetActive(isOn);
  if (off) off->object().SetActive(!isOn);
}
