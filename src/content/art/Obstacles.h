#pragma once
// Pictures and effects of the obstacles and timed hazards, painted in code.
#include <memory>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/Image.h"

namespace content::art {

// A stone block that stops fired balls.
const cp::Sprite& StoneBlock();
// A red balloon on a string, the obstacle that pops up for a while.
const cp::Sprite& Balloon();
// A spiked block, the rarer of the two sent sideways.
const cp::Sprite& SpikedBlock();
// The bomb timer showing digit n (0..9): a black bomb with a lit fuse and a white number.
const cp::Sprite& BombTimerDigit(int n);
// A time-bonus ball: a clock face in a green ring.
const cp::Sprite& TimeBall();
// The ice bomb: a frosted blue bomb.
const cp::Sprite& IceBomb();
// The cold flame under the ice bomb that a fired ball puts out.
const cp::Sprite& IceFlame();
// A ruby bag: a plump purple sack tied with gold, a ruby peeping out of its neck.
const cp::Sprite& RubyBag();
// One small ruby, the particle of a bag's burst.
const cp::Sprite& RubyGem();
// The bag's animations: "idle" (it sways), "bomb1".."bomb4" (it bursts open, the more rubies the
// bigger the burst).
std::shared_ptr<const cp::SkeletonData> RubyBagSkeleton();
// The rubies flying out of a burst bag, n of them (1..4), in a gold flash.
cp::BurstSettings RubyBurst(int n);

}  // namespace content::art
