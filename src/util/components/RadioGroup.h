#pragma once
// One choice among several, each item with its highlight; the choice is kept in the player's
// preferences under `preferenceKey` when SaveChanged is called.
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

class RadioGroup : public cp::Behaviour {
 public:
  std::vector<cp::Object*> highlights;
  std::string preferenceKey;
  int selectedIndex = 0;

  // Selects the stored index (the first item when none is stored or it is out of range).
  void Start() override;
  // Shows only highlight i; an index outside the items does nothing.
  void OnItemClick(int i);
  void SaveChanged();
};
