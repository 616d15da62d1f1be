/*
 * Sets its own camera's half-height from the target's on every Update while copySize is on, so
 * later refits carry over.
 */
#include "shell/fitting/CopyCamera.h"

#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"

void CopyCamera::Awake() {
  if (!cam) cam = object().Get<cp::Camera>();
}

void CopyCamera::Update() {
  cp::Camera* own = cam.get();
  const cp::Camera* from = target.get();
  if (copySize && own && from) own->FitHeight(from->halfHeight());
}
