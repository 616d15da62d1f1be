#pragma once
// The cannon's entrance, and the two buttons that move the cannon to where they stand.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp {
class Object;
class SkeletonAnimation;
namespace ui {
class Button;
}
}  // namespace cp

// Plays "begin{i}" once and then "idle{i}" on the cannon (i: the cannon look), with `a` and `c`
// hidden until the entrance is over, 1.2 s later.
class MoveCannon : public cp::Behaviour {
 public:
  static constexpr double ENTRANCE = 1.2;
  cp::Ref<cp::Object> a, b, c;
  cp::Ref<cp::SkeletonAnimation> skeletonAnimation;
  void Start() override;
};

// Button handler: moves the cannon's touch receiver, and the cannon with it, to the button.
class MoveCannonLeft : public cp::Behaviour {
 public:
  cp::Ref<cp::ui::Button> btn;
  void MoveStart();
};

class MoveCannonRight : public cp::Behaviour {
 public:
  cp::Ref<cp::ui::Button> btn;
  void MoveStart2();
};
