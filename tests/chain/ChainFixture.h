#pragma once
// A level of the test's own on straight fixture paths, under the name earlier tests use: the
// fixture itself is in support/LevelFixture.h, which new tests include.
#include "support/LevelFixture.h"

namespace chaintest {

using testsupport::ChainLevel;
using testsupport::Listed;
using testsupport::Random;
using testsupport::Straight;

}  // namespace chaintest
