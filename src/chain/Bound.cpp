#include "chain/Bound.h"

#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

cp::Vec3 Bound::HalfExtents() const {
  float hw = cp::Camera::DEFAULT_HALF_WIDTH;
  float hh = hw * 16.0f / 9.0f;
  if (const cp::Camera* camera = scene().mainCamera()) {
    hw = camera->halfWidth();
    hh = camera->halfHeight();
  }
  return {hw + margin, hh + margin, 10.0f};
}

void Bound::Awake() {
  if (!object().Get<cp::TriggerVolume>()) cp::TriggerVolume::AddBox(object(), HalfExtents());
}

void Bound::OnTriggerExit(cp::Object& other) {
  Sphere* ball = other.Get<Sphere>();
  if (!ball || ball->status != Sphere::Status::Flying) return;
  ball->MyDestroy();
  GameState::EndFlying();
}
