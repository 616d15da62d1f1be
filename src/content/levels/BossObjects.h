#pragma once
// The bosses a level may place: one object each, the body with its life controller, its health
// bar in the "BossCanvas" child, and optionally a delayed appearance and a routine that moves it.
#include <map>
#include <string>
#include <vector>

#include "content/levels/LevelObjects.h"

namespace content {

void AddBossKinds(std::map<std::string, LevelObjectKind>& kinds);
// The ways a boss can come on (`appear.kind`).
std::vector<std::string> BossAppearKindNames();

}  // namespace content
