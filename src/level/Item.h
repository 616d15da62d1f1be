#pragma once
// A pick-up on the board. A fired ball that touches it is used up and the item's effect runs
// (DoTask, replaced per kind); an item nobody hits goes after 10 seconds. The item's object
// carries the tag "Item", for which the ball's own contact handling ends the shot.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class Sphere;

class Item : public cp::Behaviour {
 public:
  static constexpr double LIFETIME = 10.0;

  // The fired ball that touched the item.
  cp::Ref<Sphere> flyingSphere;

  void Start() override;
  void OnTriggerEnter(cp::Object& other) override;

  // Removes the item 0.1 s later and the touched ball at once; every kind runs this first.
  virtual void DoTask();
  void MyDestroy();
  // The kind's class name (the state dump lists it).
  virtual const char* kind() const = 0;

 private:
  bool collected_ = false;
};
