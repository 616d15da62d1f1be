#pragma once
// The home screen's pictures, drawn in code like the rest of the art: the backdrop, the glow and
// ball arc behind the title, round buttons and the icons of the rate and link buttons.
#include <vector>

#include "content/art/Art.h"

namespace content::art {

// A 9:16 backdrop (draw it 9 × 16 world units so taller screens are covered too).
const cp::Sprite& HomeBackdrop();
// Behind the title: a warm glow with soft rays and an arc of glossy balls under the words.
const cp::Sprite& HomeLogoArt();
// The path the home screen's chain rolls on (world units, sampled), ending at its hole, and the
// groove drawn along it (put it on an object at (0, 0, z) behind the balls).
const std::vector<cp::Vec3>& HomePath();
const cp::Sprite& HomeGroove();
// A round glossy button, 128 pixels across.
const cp::Sprite& RoundButton(ButtonColor color);

enum class HomeIcon { Rate, Privacy, MoreGames };
// 64 × 64 white icons with a soft dark edge, like IconSprite.
const cp::Sprite& HomeIconSprite(HomeIcon icon);

// Makes the home pictures now.
void PreloadHome();

}  // namespace content::art
