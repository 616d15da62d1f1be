#include "shell/fitting/CCamera.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/debug/DebugHooks.h"
#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

UICamera* UICamera::instance = nullptr;

void CCamera::Awake() { Setup(); }

void CCamera::Setup() {
  cam = object().Get<cp::Camera>();
  matchWidth = minWidth == maxWidth;
  if (landscape) {
    // The widest range of width / height, as in portrait: the least width over the most height up
    // to the most width over the least height. (Pairing the least width with the least height
    // would turn the range inside out when the heights differ and the width is fixed.)
    minAspect = minWidth / std::max(minHeight, maxHeight);
    maxAspect = maxWidth / std::min(minHeight, maxHeight);
  } else {
    minAspect = minHeight / std::max(minWidth, maxWidth);
    maxAspect = maxHeight / std::min(minWidth, maxWidth);
  }
  const cp::Input& in = scene().input();
  Fit(in.screenWidth(), in.screenHeight());
}

void CCamera::Update() {
  const cp::Input& in = scene().input();
  if (in.screenWidth() != screenWidth || in.screenHeight() != screenHeight) Fit(in.screenWidth(), in.screenHeight());
}

void CCamera::Fit(int screenW, int screenH) {
  screenWidth = screenW;
  screenHeight = screenH;
  if (screenW <= 0 || screenH <= 0) {
    // A window shrunk to nothing (minimised) keeps the last fit; before any, the range's least size.
    if (virtualWidth > 0.0f) return;
    screenW = static_cast<int>(std::max(1.0f, minWidth));
    screenH = static_cast<int>(std::max(1.0f, minHeight));
  }
  const float w = static_cast<float>(screenW), h = static_cast<float>(screenH);
  aspect = landscape ? w / h : h / w;
  const float a = std::clamp(aspect, std::min(minAspect, maxAspect), std::max(minAspect, maxAspect));
  float halfHeight;
  if (!landscape) {
    if (matchWidth) {
      width = minWidth / 200.0f;
      height = a * width;
    } else {
      height = minHeight / 200.0f;
      width = height / a;
    }
    halfHeight = aspect < maxAspect ? height : aspect * width;
  } else {
    if (matchWidth) {
      width = minWidth / 200.0f;
      height = width / a;
    } else {
      height = minHeight / 200.0f;
      width = a * height;
    }
    halfHeight = aspect < minAspect ? width / aspect : height;
  }
  if (cp::Camera* c = cam.get()) {
    c->FitHeight(halfHeight);
    c->SetLayoutArea(width, height);
  }
  virtualHeight = halfHeight * 200.0f;
  virtualWidth = landscape ? virtualHeight * aspect : virtualHeight / aspect;
  onScreenSizeChanged.Raise();
}

void UICamera::Awake() {
  instance = this;
  scene().debug().AddDumpSection(
      "camera",
      [this](nlohmann::json& dump) {
        dump["camera"] = {{"virtualWidth", virtualWidth}, {"virtualHeight", virtualHeight}, {"width", width},
                          {"height", height}, {"aspect", aspect}, {"screenWidth", screenWidth},
                          {"screenHeight", screenHeight}, {"landscape", landscape}};
      },
      &object());
  Setup();
}

void UICamera::OnDestroy() {
  if (instance == this) instance = nullptr;
}

UICamera* ScreenSizeSubscription::Subscribe(std::function<void()> fn) {
  Reset();
  camera_ = UICamera::instance;
  if (UICamera* c = camera_.get()) id_ = c->onScreenSizeChanged.Add(std::move(fn));
  return camera_.get();
}

void ScreenSizeSubscription::Reset() {
  if (UICamera* c = camera_.get(); c && id_ != 0) c->onScreenSizeChanged.Remove(id_);
  id_ = 0;
  camera_.reset();
}
