#pragma once
// Tiles a background picture out from the centre once, before the first frame: `numRight` columns
// to each side and `numTop` rows up and down, each copy of `tile` placed at whole sprite sizes.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp {
class Object;
}

class GridTile : public cp::Behaviour {
 public:
  // The template of one tile (an interface picture).
  std::string tile;
  int numTop = 1, numRight = 1;
  // Where the copies go (this object when unset).
  cp::Ref<cp::Object> parentTransform;

  void Start() override;
};
