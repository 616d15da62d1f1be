/*
 * Keeps a box volume around the play area and ends the flight of a fired ball that leaves it.
 * HalfExtents does more than measure: it also moves the object onto the camera, so the call in
 * Update makes the box follow the view as well as resize.
 */
#include "chain/Bound.h"

#include <algorithm>

#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "platform/input/Input.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

cp::Vec3 Bound::HalfExtents() {
  const cp::Input& in = scene().input();
  float hw = cp::Camera::DEFAULT_HALF_WIDTH;
  // Without a camera the height follows the screen's shape: 1000 by 2000 pixels gives twice the
  // half width. A width of 0 counts as 1 to avoid dividing by zero.
  float hh = hw * static_cast<float>(in.screenHeight()) / static_cast<float>(std::max(1, in.screenWidth()));
  if (!camera_) camera_ = scene().mainCamera();
  if (const cp::Camera* camera = camera_.get()) {
    // The play area: beyond the designed area a ball is hidden under the cover bars.
    hw = camera->layoutHalfWidth();
    hh = camera->layoutHalfHeight();
    // Centred on what the camera shows.
    const cp::Vec3 at = camera->object().position();
    object().SetPosition({at.x, at.y, object().position().z});
  }
  return {hw + margin, hh + margin, 10.0f};
}

void Bound::Awake() {
  if (!object().Get<cp::TriggerVolume>()) cp::TriggerVolume::AddBox(object(), HalfExtents());
}

void Bound::Update() {
  if (auto* volume = object().Get<cp::TriggerVolume>(); volume && volume->shape() == cp::TriggerVolume::Shape::Box)
    volume->SetHalfExtents(HalfExtents());
}

void Bound::OnTriggerExit(cp::Object& other) {
  Sphere* ball = other.Get<Sphere>();
  // Chain balls may cross the edge freely; only a ball still in flight is destroyed and reported
  // to GameState.
  if (!ball || ball->status != Sphere::Status::Flying) return;
  ball->MyDestroy();
  GameState::EndFlying();
}
