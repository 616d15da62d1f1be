#pragma once
// Picks the level scene's background by level ranges: sprites[k] for the largest k whose
// levelIndexes[k] is at most the current level (levelIndexes ascending), the first when none is.
#include <vector>

#include "platform/render/Image.h"
#include "platform/scene/Behaviour.h"

namespace cp {
class SpriteRenderer;
}

class BackgroundChanger : public cp::Behaviour {
 public:
  cp::SpriteRenderer* image = nullptr;
  std::vector<cp::Sprite> sprites;
  std::vector<int> levelIndexes;

  void Start() override;
  // The index of the sprite for `level`.
  static int IndexFor(const std::vector<int>& levelIndexes, int level);
};
