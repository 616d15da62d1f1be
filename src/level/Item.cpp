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
  // Both sides of the contact are told, in an order of their own: when the ball heard first it
  // has already burst on the item (status Exploding). A fired ball has no chain of its own, which
  // tells it from a chain ball that happens to roll past.
  const bool fired = ball->status == Sphere::Status::Flying ||
                     (ball->status == Sphere::Status::Exploding && !ball->controller);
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
