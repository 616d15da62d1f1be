#pragma once
// The game's level scene for tests, under the name earlier tests use: the fixture itself is in
// support/LevelFixture.h, which new tests include.
#include "support/LevelFixture.h"

namespace leveltest {

using testsupport::Keys;
using testsupport::LevelGame;
using testsupport::LevelJson;

}  // namespace leveltest
