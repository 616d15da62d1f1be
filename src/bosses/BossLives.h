#pragma once
// What a moving boss asks of the life controller it answers to: that controller's lives, or
// nothing when no such controller is alive on the level.
#include <optional>

enum class BossController { BossManager, BossManager2, BossManager3, BossManager4, BossManagerDacBiet };

std::optional<int> BossLives(BossController controller);
