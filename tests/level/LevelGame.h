#pragma once
// Earlier names of the shared level fixture (support/LevelFixture.h), kept for tests written
// against them; tests include support/LevelFixture.h itself.
#include "support/LevelFixture.h"

namespace leveltest {

using testsupport::Keys;
using testsupport::LevelGame;
using testsupport::LevelJson;

}  // namespace leveltest
