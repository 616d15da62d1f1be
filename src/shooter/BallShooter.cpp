#include "shooter/BallShooter.h"

#include "chain/Attacks.h"
#include "platform/scene/Object.h"

BallShooter* BallShooter::instance = nullptr;

cp::Object& BallShooter::cannonRoot() const {
  cp::Object* parent = object().parent();
  return parent ? *parent : object();
}

void BallShooter::SetUp(const Attacks& attacks) {
  type = attacks.shooterType;
  if (attacks.cannonPosition) cannonRoot().SetPosition(*attacks.cannonPosition);
}

const char* BallShooter::Name(Type t) {
  switch (t) {
    case Type::Rotate: return "Rotate";
    case Type::Up: return "Up";
    case Type::Down: return "Down";
  }
  return "Rotate";
}
