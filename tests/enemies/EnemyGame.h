#pragma once
// A level scene from one of the enemy fixture levels, under the name earlier tests use: the
// fixture itself is in support/LevelFixture.h, which new tests include.
#include "enemies/Projectiles.h"
#include "support/LevelFixture.h"

namespace enemytest {

using testsupport::EnemyGame;

// One of the enemy fixture levels (tests/enemies/levels).
inline nlohmann::json Fixture(const std::string& name) { return testsupport::LevelFileOf("enemies/levels", name); }

}  // namespace enemytest
