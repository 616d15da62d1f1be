#pragma once
// Earlier names of the shared level fixture (support/LevelFixture.h), kept for tests written
// against them; tests include support/LevelFixture.h itself.
#include "support/LevelFixture.h"

namespace chaintest {

using testsupport::ChainLevel;
using testsupport::Listed;
using testsupport::Random;
using testsupport::Straight;

}  // namespace chaintest
