#pragma once
// A picture for a boss's life count, chosen from `lives`. Kept for interfaces that show lives
// as a picture; no boss of the game drives it.
#include <vector>

#include "platform/render/Image.h"
#include "platform/scene/Behaviour.h"

namespace cp::ui {
class Image;
}

class HealthBossManager : public cp::Behaviour {
 public:
  std::vector<cp::Sprite> lives;
  cp::ui::Image* liveImageDisplay = nullptr;

  // Above 10: picture 5; 6 to 9: picture currentlife / 2; 0 to 4: picture currentlife; 5 and 10
  // (and counts below 0, which have no picture) leave it as it is.
  void LifeUpdate(int currentlife);
};
