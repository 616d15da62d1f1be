#pragma once
// Pictures of the bosses, drawn in code: large bodies (about 2.4 world units across) with every
// animation a boss routine sets ("idle", "hello", "trungdan", "die", "shoot", "shoott", "shootp",
// "caution", "bienmat", "hienra"), the health bar over a boss and the burst of a hit.
#include <memory>
#include <string>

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

const cp::Sprite& BossSprite(BossLook look);
std::shared_ptr<const cp::SkeletonData> BossSkeleton(BossLook look);
// The burst a hit leaves on the body.
cp::BurstSettings BossHit(BossLook look);
// The health bar: a frame and the fill drawn inside it (the fill is cut from the right).
const cp::Sprite& BossBarFrame();
const cp::Sprite& BossBarFill();

}  // namespace content::art
