/*
 * Turns a life count into an index into lives and shows that sprite; an index of -1, or one past
 * the end of lives, leaves the display unchanged.
 */
#include "bosses/HealthBossManager.h"

#include <spdlog/spdlog.h>

#include "platform/ui/Graphic.h"

void HealthBossManager::LifeUpdate(int currentlife) {
  int picture = -1;
  if (currentlife > 10) picture = 5;
  else if (currentlife >= 6 && currentlife <= 9) picture = currentlife / 2;
  else if (currentlife >= 0 && currentlife <= 4) picture = currentlife;
  if (picture >= 0 && liveImageDisplay && picture < static_cast<int>(lives.size()))
    liveImageDisplay->sprite = lives[static_cast<std::size_t>(picture)];
  spdlog::debug("Life={}", currentlife);
}
