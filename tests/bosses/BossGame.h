#pragma once
// Earlier names of the shared level fixture (support/LevelFixture.h), kept for tests written
// against them; tests include support/LevelFixture.h itself.
#include "support/LevelFixture.h"

namespace bosstest {

using testsupport::BossGame;
inline nlohmann::json Fixture(const std::string& name) { return testsupport::BossFixture(name); }

}  // namespace bosstest
