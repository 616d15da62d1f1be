#include "bosses/BossLives.h"

// No life controller exists yet: every boss fights on.
std::optional<int> BossLives(BossController) { return std::nullopt; }
