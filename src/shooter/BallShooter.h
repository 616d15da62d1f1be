#pragma once
// The player's cannon. For now only what the chain needs: the single instance, the aiming mode and
// direction, and the set-up that places the cannon for a level. Aiming and firing come next.
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

struct Attacks;

class BallShooter : public cp::Behaviour {
 public:
  enum class Type { Rotate = 0, Up = 1, Down = 2 };

  static BallShooter* instance;

  Type type = Type::Rotate;
  // Last aiming direction (unit length); held balls turn towards it.
  cp::Vec3 currentDirection{0.0f, 1.0f, 0.0f};
  bool canShoot = true;
  float tocBan = 1.0f;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  // Takes the level's aiming mode and moves the cannon root (this object's parent, or the object
  // itself without one) to the level's cannon place.
  void SetUp(const Attacks& attacks);

  // The object that moves and turns when firing.
  cp::Object& cannonRoot() const;

  static const char* Name(Type type);
};
