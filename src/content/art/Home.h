#pragma once
// The home screen's pictures, drawn in code like the rest of the art: the backdrop, the glow and
// ball arc behind the title, round buttons and the icons of the rate and link buttons.
#include "content/art/Art.h"

namespace content::art {

// A 9:16 backdrop (draw it 9 × 16 world units so taller screens are covered too).
const cp::Sprite& HomeBackdrop();
// Behind the title: a warm glow with soft rays and an arc of glossy balls under the words.
const cp::Sprite& HomeLogoArt();
// A round glossy button, 128 pixels across.
const cp::Sprite& RoundButton(ButtonColor color);

enum class HomeIcon { Rate, Privacy, MoreGames };
// 64 × 64 white icons with a soft dark edge, like IconSprite.
const cp::Sprite& HomeIconSprite(HomeIcon icon);

// Makes the home pictures now.
void PreloadHome();

}  // namespace content::art
