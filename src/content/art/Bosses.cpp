#include "content/art/Bosses.h"

#include <iterator>

#include "content/art/Art.h"
#include "content/art/Enemies.h"

// A first cut: the bosses borrow the enemies' bodies and skeleton until their own art is drawn.
namespace content::art {

namespace {

struct NamedLook {
  const char* name;
  BossLook look;
  EnemyLook stand_in;
};

const NamedLook LOOKS[] = {
    {"Giant", BossLook::Giant, EnemyLook::Robot},         {"Shapeshifter", BossLook::Shapeshifter, EnemyLook::Blob},
    {"SkullKing", BossLook::SkullKing, EnemyLook::Skull}, {"LaserDroid", BossLook::LaserDroid, EnemyLook::Robot},
    {"IceQueen", BossLook::IceQueen, EnemyLook::Crab},    {"CakeMonster", BossLook::CakeMonster, EnemyLook::Star},
};

}  // namespace

const BossLook* FindBossLook(const std::string& name) {
  for (const NamedLook& l : LOOKS)
    if (name == l.name) return &l.look;
  return nullptr;
}

std::string BossLookNames() {
  std::string list;
  for (const NamedLook& l : LOOKS) list += (list.empty() ? "" : ", ") + std::string(l.name);
  return list;
}

const cp::Sprite& BossSprite(BossLook look) {
  for (const NamedLook& l : LOOKS)
    if (l.look == look) return EnemySprite(l.stand_in);
  return EnemySprite(EnemyLook::Robot);
}

std::shared_ptr<const cp::SkeletonData> BossSkeleton(BossLook) { return EnemySkeleton(); }

cp::BurstSettings BossHit(BossLook) { return BombExplosion(); }

const cp::Sprite& BossBarFrame() { return Panel(); }
const cp::Sprite& BossBarFill() { return Button(ButtonColor::Red); }

}  // namespace content::art
