#pragma once
// The boss gallery (--scene bosses): every boss look at once, playing its animations in turn over
// the backdrops, with its health bar and its bursts. For looking at the bosses' art.
#include "content/Content.h"

namespace content {

inline constexpr int BOSS_SHOWCASE_SCENE = 10;

void RegisterBossShowcase(cp::Scene& scene);

}  // namespace content
