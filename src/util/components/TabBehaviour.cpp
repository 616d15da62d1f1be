/*
 * Start adopts the first active panel without changing what is shown, then ties each button to its
 * index. Afterwards TabChanged and SetCurrentTab meet in Select, which walks the panels and calls
 * the virtual hooks for each.
 */
#include "util/components/TabBehaviour.h"

#include "platform/scene/Object.h"
#include "platform/ui/Controls.h"
#include "shell/Sound.h"

void TabBehaviour::Start() {
  for (std::size_t j = 0; j < tabContents.size(); ++j) {
    if (tabContents[j] && tabContents[j]->activeSelf()) {
      currentTab = static_cast<int>(j);
      break;
    }
  }
  for (std::size_t j = 0; j < tabButtons.size(); ++j)
    if (tabButtons[j]) tabButtons[j]->AddListener([this, j] { TabChanged(static_cast<int>(j)); });
}

void TabBehaviour::TabChanged(int i) { Select(i); }

void TabBehaviour::SetCurrentTab(int i) {
  if (Sound::instance) Sound::instance->PlayButton();
  Select(i);
}

void TabBehaviour::Select(int i) {
  // Set before the hooks run, so an override already sees the new tab. An index outside the panels
  // matches none and hides them all.
  currentTab = i;
  for (int j = 0; j < static_cast<int>(tabContents.size()); ++j) {
    TabVisible(j);
    if (j == i) TabSelected(j);
    else TabUnselected(j);
  }
}

void TabBehaviour::TabSelected(int j) { ShowTab(j, true); }

void TabBehaviour::TabUnselected(int j) { ShowTab(j, false); }

void TabBehaviour::ShowTab(int j, bool shown) {
  // The lists may differ in length; a missing entry becomes null and is skipped.
  const auto at = [j](const std::vector<cp::Object*>& list) {
    return j >= 0 && j < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(j)] : nullptr;
  };
  for (cp::Object* o : {at(tabContents), at(tabNameObjects), at(selectedTabs)})
    if (o) o->SetActive(shown);
}
