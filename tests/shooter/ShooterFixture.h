#pragma once
// Earlier names of the shared level fixture (support/LevelFixture.h), kept for tests written
// against them; tests include support/LevelFixture.h itself.
#include "support/LevelFixture.h"

namespace shootertest {

using testsupport::CannonAnimations;
using testsupport::FlyingCount;
using testsupport::Listed;
using testsupport::Pointer;
using testsupport::ShooterLevel;
using testsupport::T;
using testsupport::Tagged;

}  // namespace shootertest
