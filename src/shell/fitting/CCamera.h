#pragma once
// Fits a camera to the device's screen. The game is laid out on a virtual screen whose size may
// range over [minWidth, maxWidth] × [minHeight, maxHeight] virtual pixels (200 to a world unit of
// half-extent, that is 100 to a world unit): the fitting picks the virtual screen nearest the
// device's shape and sets the camera's orthographic half-height so that it shows that screen, with
// extra room at the sides (or above and below) when the device is outside the range. UICamera is
// the interface camera that the screen-fitting behaviours read.
#include <cstdint>
#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "shell/Event.h"

namespace cp {
class Camera;
}

class CCamera : public cp::Behaviour {
 public:
  // Set before creation (the fit runs at creation).
  bool landscape = false;
  float minWidth = 720.0f, minHeight = 1280.0f, maxWidth = 720.0f, maxHeight = 1560.0f;

  // The current virtual screen: what the whole device screen shows, in virtual pixels.
  float virtualWidth = 0.0f, virtualHeight = 0.0f;
  // The device screen size of the last fit.
  int screenWidth = 0, screenHeight = 0;
  // Device height / width in portrait, width / height in landscape.
  float aspect = 0.0f;
  cp::Ref<cp::Camera> cam;
  bool matchWidth = false;
  // Half-extents of the designed area in world units (the range's part of what is visible).
  float width = 0.0f, height = 0.0f;
  float minAspect = 0.0f, maxAspect = 0.0f;
  // Raised after every fit.
  Event<> onScreenSizeChanged;

  void Awake() override;
  void Update() override;

  float GetWidth() const { return width; }
  float GetHeight() const { return height; }

  // Fits to a screen of w × h pixels (what Update does when the screen changes size).
  void Fit(int screenW, int screenH);

 protected:
  // The range's aspect limits and the first fit; UICamera registers itself first.
  void Setup();
};

class UICamera : public CCamera {
 public:
  static UICamera* instance;

  void Awake() override;
  void OnDestroy() override;
};

// A listener of the interface camera's refits; its owner resets it when destroyed.
class ScreenSizeSubscription {
 public:
  ScreenSizeSubscription() = default;
  ScreenSizeSubscription(const ScreenSizeSubscription&) = delete;
  ScreenSizeSubscription& operator=(const ScreenSizeSubscription&) = delete;
  ~ScreenSizeSubscription() { Reset(); }

  // Listens to UICamera::instance (dropping any earlier camera); the camera, or null when there is
  // none.
  UICamera* Subscribe(std::function<void()> onScreenSizeChanged);
  void Reset();
  UICamera* camera() const { return camera_.get(); }
  // Whether the scene's interface camera is no longer the one listened to (a scene was loaded).
  bool Stale() const { return camera_.get() != UICamera::instance; }

 private:
  cp::Ref<UICamera> camera_;
  std::uint64_t id_ = 0;
};
