#pragma once
// The obstacles and timed hazards a level may place: the countdown, the bomb timer, the time-bonus
// spawner and the ice bomb, each with its field check and builder.
#include <map>
#include <string>

#include "content/levels/LevelObjects.h"

namespace content {

void AddObstacleKinds(std::map<std::string, LevelObjectKind>& kinds);

}  // namespace content
