#pragma once
// Small records shared by the chain and the cannon.
#include "chain/Sphere.h"
#include "platform/scene/Ref.h"

namespace cp {
class Object;
}

// A live colour and how many balls of it the chains hold.
struct SphereType {
  Sphere::Type type = Sphere::Type::Sphere1;
  int number = 0;
};

// A place of the cannon: where a held ball sits, and the ball held there.
struct Slot {
  cp::Object* transform = nullptr;
  cp::Ref<Sphere> sphere;
};
