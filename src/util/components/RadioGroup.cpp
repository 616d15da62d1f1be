/*
 * Restores the stored choice at start and moves the highlight with each selection; a new choice
 * stays in selectedIndex until SaveChanged writes it.
 */
#include "util/components/RadioGroup.h"

#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "progress/CPlayerPrefs.h"

void RadioGroup::Start() {
  int stored = CPlayerPrefs::GetInt(preferenceKey, 0);
  const int count = static_cast<int>(highlights.size());
  // Without highlights there is no valid range to report, and OnItemClick then ignores the index.
  if (count > 0 && (stored < 0 || stored >= count)) {
    cp::log::Warn("preferences: {}: expected an item from 0 to {}, found {}; the first is selected", preferenceKey,
                  count - 1, stored);
    stored = 0;
  }
  OnItemClick(stored);
}

void RadioGroup::OnItemClick(int i) {
  if (i < 0 || i >= static_cast<int>(highlights.size())) return;
  selectedIndex = i;
  for (std::size_t j = 0; j < highlights.size(); ++j)
    if (highlights[j]) highlights[j]->SetActive(static_cast<int>(j) == i);
}

void RadioGroup::SaveChanged() { CPlayerPrefs::SetInt(preferenceKey, selectedIndex); }
