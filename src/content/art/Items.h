#pragma once
// Pictures of the items, the boosters' falling bomb and hammer, and the coin markers. Item
// pictures are round badges about 0.75 world units across whose symbol says what the item does.
#include "platform/render/SpriteRenderer.h"

namespace content::art {

enum class ItemLook { Arrow, Backward, Bomb, Coin, Color, Laser, MultiColor, Pause, RainBomb };

const cp::Sprite& ItemSprite(ItemLook look);
// A soft halo drawn behind an item (additive).
const cp::Sprite& ItemGlow();
// A falling bomb (fuse up, 0.6 units).
const cp::Sprite& RainBombSprite();
// The hammer, head up; its pivot is the handle's end, so turning it swings it.
const cp::Sprite& HammerSprite();
// A small coin (0.3 units).
const cp::Sprite& CoinSprite();
// The round red badge behind a booster's count.
const cp::Sprite& CountBadge();
// The footer's booster icons by booster id 0..4 (the same symbols on 64-pixel interface icons).
const cp::Sprite& BoosterIcon(int id);

}  // namespace content::art
