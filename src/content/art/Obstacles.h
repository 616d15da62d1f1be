#pragma once
// Pictures and effects of the obstacles and timed hazards, painted in code.
#include "platform/render/ParticleBurst.h"
#include "platform/render/Image.h"

namespace content::art {

// The hole's smoke: grey puffs rising for as long as it is shown.
cp::BurstSettings HoleSmoke();

}  // namespace content::art
