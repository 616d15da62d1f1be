#pragma once
// Pictures of the enemies and their shots, drawn in code. Bodies are about 1.2 world units across,
// shots 0.3 to 0.6; every shot kind has its own look so that a player tells them apart at a glance.
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"

namespace content::art {

enum class EnemyLook {
  Crab,      // the fixed shooters: a red crab-like creature with big eyes
  Skull,     // the skull shooter: a bone-white skull with green eye glow
  Star,      // the painted shooter: a grinning yellow star
  Blob,      // the middle shooters: a purple blob with one eye
  Robot,     // the top shooters: a steel head with a laser eye
  Gun,       // the turning gun: a barrel pointing down on a round base
};

enum class ShotLook {
  IceOrb,    // slows the cannon: a frosty blue orb
  Spike,     // blocks the cannon: a dark purple spiked ball
  StarShot,  // a small yellow star
  Laser,     // blocks the cannon longest: a red beam, long along y
  Skull,     // homing skull
  Kunai,     // homing blade
  IceBlade,  // the blade that freezes a chain ball
  Shadow,    // the ball seeker that hides a ball's colour
  Bomb,      // the falling bomb
  Bullet,    // the turning gun's bullet (freezes balls)
  Fire,      // a flame
  Muzzle,    // the glow at a laser's muzzle
};

const cp::Sprite& EnemySprite(EnemyLook look);
const cp::Sprite& ShotSprite(ShotLook look);
// The burst a shot leaves where it hit the cannon.
cp::BurstSettings ShotHit(ShotLook look);

}  // namespace content::art
