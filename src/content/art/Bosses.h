#pragma once
// Pictures of the bosses, drawn in code: large bodies (about 2.4 world units across) with every
// animation a boss routine sets ("idle", "hello", "trungdan", "die", "shoot", "shoott", "shootp",
// "caution", "bienmat", "hienra"), the health bar over a boss and the burst of a hit.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"

namespace content::art {

enum class BossLook {
  Giant,         // the blue giant of the direct-hit fights
  Shapeshifter,  // the boss that vanishes and comes back elsewhere
  SkullKing,     // the skull thrower
  LaserDroid,    // the laser bosses
  IceQueen,      // the boss hurt by melting ice
  CakeMonster,   // the boss hurt by bursting bomb balls
};

// The look named `name` in a level file ("Giant", "Shapeshifter", ...); null if none.
const BossLook* FindBossLook(const std::string& name);
// The names above, comma-separated, for error messages.
std::string BossLookNames();
// Every look, in the order of the names.
std::vector<BossLook> BossLooks();

// The body at rest, 2.4 world units square, pivot at its centre. The animations show the same
// body in other stances (greeting, hurt, dead, shooting, charging, swirling away) at the same size.
const cp::Sprite& BossSprite(BossLook look);
// Every animation a boss routine sets. "bienmat" leaves the body invisible (its fade stays at 0)
// until another animation replaces it on its track, as "hienra" does by fading it back in.
std::shared_ptr<const cp::SkeletonData> BossSkeleton(BossLook look);
// The burst a hit leaves on the body.
cp::BurstSettings BossHit(BossLook look);
// The big explosion of a boss's death, in the boss's colours.
cp::BurstSettings BossDeath(BossLook look);
// The health bar: a sliced frame (dark inside a golden rim, 2 × 0.4 world units) and the bright
// fill that sits inside its rim when both are centred on one point (1.84 × 0.24; the bar code
// cuts it from the right), and a skull to sit on the bar's left end.
const cp::Sprite& BossBarFrame();
const cp::Sprite& BossBarFill();
const cp::Sprite& BossBarCap();

}  // namespace content::art
