#pragma once
// Pictures and effects of the obstacles and timed hazards, painted in code.
#include "platform/render/ParticleBurst.h"
#include "platform/render/Image.h"

namespace content::art {

// A stone block that stops fired balls.
const cp::Sprite& StoneBlock();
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

}  // namespace content::art
