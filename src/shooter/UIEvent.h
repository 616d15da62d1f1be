#pragma once
// The cannon's touch receiver: reports a press that begins on the cannon's collision volume, its
// moves while held, its release, and a click (released over the cannon). Each report goes to
// every subscriber of its list, in subscription order.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp {
class Camera;
}

struct PointerEventData {
  cp::Vec2 position{0.0f};  // screen pixels
  cp::Vec3 world{0.0f};
};

class UIEvent : public cp::Behaviour {
 public:
  static UIEvent* instance;

  std::vector<std::function<void(const PointerEventData&)>> onPointerClick;
  std::vector<std::function<void()>> onMouseDown;
  std::vector<std::function<void()>> onMouseUp;
  std::vector<std::function<void()>> onMouseDrag;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void Update() override { Poll(); }

  // Reads this frame's pointer once (callers that must see a press before acting on the pointer
  // call it first; later calls in the same frame do nothing).
  void Poll();
  // Whether a world point lies on the receiver's collision volume.
  bool Contains(const cp::Vec3& world) const;
  bool pressed() const { return pressed_; }

  // The pointer's screen position in world units on the play plane, through a camera (the
  // default view without one).
  static cp::Vec3 PointerWorld(const cp::Scene& scene, const cp::Camera* camera);
  cp::Vec3 PointerWorld();

 private:
  cp::Ref<cp::Camera> camera_;
  cp::Tick polled_ = -1;
  bool pressed_ = false;
  cp::Vec2 last_{0.0f};
};
