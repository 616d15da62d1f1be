#include "level/Item.h"

#include "chain/Sphere.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "util/Timer.h"

void Item::Start() {
  Timer::Schedule(*this, LIFETIME, [this] { MyDestroy(); });
}

void Item::OnTriggerEnter(cp::Object& other) {
  if (collected_ || !other.CompareTag("Sphere")) return;
  Sphere* ball = other.Get<Sphere>();
  if (!ball) return;
  // Both sides of the contact are told, the older volume first: when the ball heard first it has
  // already burst on the item (Exploding, or Destroyed while it shrinks). A fired ball has no
  // chain of its own, which tells it from a chain ball.
  const bool burst = ball->status == Sphere::Status::Exploding || ball->status == Sphere::Status::Destroyed;
  const bool fired = ball->status == Sphere::Status::Flying || (burst && !ball->controller);
  if (!fired) return;
  collected_ = true;
  flyingSphere = cp::Ref<Sphere>(*ball);
  DoTask();
}

void Item::DoTask() {
  scene().Destroy(object(), 0.1);
  if (Sphere* ball = flyingSphere.get())
    if (ball->status == Sphere::Status::Flying) ball->MyDestroy();
}

void Item::MyDestroy() { scene().Destroy(object()); }
