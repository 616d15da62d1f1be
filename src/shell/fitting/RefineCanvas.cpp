/*
 * Resizes both lists at start and on each refit of the camera found at Start; empty references are
 * skipped, and a later camera is not picked up.
 */
#include "shell/fitting/RefineCanvas.h"

#include "platform/ui/RectTransform.h"

void RefineCanvas::Start() {
  subscription_.Subscribe([this] { Refine(); });
  Refine();
}

void RefineCanvas::Refine() {
  const UICamera* cam = subscription_.camera();
  if (!cam) return;
  for (auto& r : canvases)
    if (auto* rt = r.get()) rt->SetSize({cam->GetWidth() * 200.0f, cam->GetHeight() * 200.0f});
  for (auto& r : screensizeCanvases)
    if (auto* rt = r.get()) rt->SetSize({cam->virtualWidth, cam->virtualHeight});
}
