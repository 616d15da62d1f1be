/*
 * Subscribes to the interface camera's refits and, on each one, points the canvas at that camera
 * and resizes it; LateUpdate repeats the whole attachment once the camera listened to has been
 * replaced.
 */
#include "shell/fitting/CanvasRefiner.h"

#include "platform/os/Screen.h"
#include "platform/scene/Object.h"
#include "platform/ui/Canvas.h"

void CanvasRefiner::Start() {
  started_ = true;
  Attach();
}

void CanvasRefiner::LateUpdate() {
  // A scene load brings a new interface camera: the same steps again with it.
  if (started_ && subscription_.Stale()) Attach();
}

void CanvasRefiner::Attach() {
  cp::KeepScreenOn();
  subscription_.Subscribe([this] { Refine(); });
  // Subscribing only registers the callback, so the canvas takes its first size from this direct
  // call.
  Refine();
}

void CanvasRefiner::Refine() {
  auto* canvas = object().Get<cp::ui::Canvas>();
  const UICamera* cam = subscription_.camera();
  if (!canvas || !cam) return;
  canvas->worldCamera = cam->cam;
  if (isFullScreen) canvas->SetSize({cam->virtualWidth, cam->virtualHeight});
  else canvas->SetSize({cam->GetWidth() * 200.0f, cam->GetHeight() * 200.0f});
}
