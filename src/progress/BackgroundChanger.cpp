/*
 * Sets the background picture once at start from the current level, and leaves it alone with a
 * warning when no picture fits.
 */
#include "progress/BackgroundChanger.h"

#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/LevelController.h"

int BackgroundChanger::IndexFor(const std::vector<int>& levelIndexes, int level) {
  // Scanning from the end finds the last threshold reached: with {1, 10, 20} and level 12, k stops
  // at 1.
  for (int k = static_cast<int>(levelIndexes.size()) - 1; k >= 0; --k)
    if (levelIndexes[static_cast<std::size_t>(k)] <= level) return k;
  return 0;
}

void BackgroundChanger::Start() {
  const int k = IndexFor(levelIndexes, LevelController::GetCurrentLevel());
  if (!image || k >= static_cast<int>(sprites.size())) {
    cp::log::Warn("background: no picture {} ({} pictures); the background is left as it is", k, sprites.size());
    return;
  }
  image->sprite = sprites[static_cast<std::size_t>(k)];
}
