#pragma once
// Interface controls: buttons, two-state toggles and scroll views. They take the pointer through
// the EventSystem. A control's object name is how scripts press it ({"click": "name"}).
#include <functional>
#include <vector>

#include "platform/render/Pose.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"

namespace cp::ui {

// Something the pointer can press and release over.
class Selectable : public Behaviour, public PoseSource {
 public:
  bool interactable = true;
  // Presses the control as a click would (does nothing when not interactable or inactive);
  // returns whether it acted.
  virtual bool Click() = 0;
  bool pressed() const { return pressed_; }
  void SetPressed(bool p) { pressed_ = p; }
  // Pressed buttons shrink a little and darken; disabled ones grey out.
  Pose CurrentPose() const override;
  ~Selectable() override;
  // Every control of `scene`, one per object, in the order the objects were made.
  static std::vector<Selectable*> AllOf(const Scene& scene);

 protected:
  void OnAttached() override;

 private:
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
  void RemoveAllListeners() { onClick.clear(); }
  bool Click() override;
  std::vector<std::function<void()>> onClick;
  // Runs before every button's own listeners (the game's click sound).
  static inline std::function<void(Button&)> beforeAnyClick;
};

class Toggle : public Selectable {
 public:
  bool isOn() const { return isOn_; }
  // Sets the state; listeners hear of a change unless `notify` is false.
  void SetIsOn(bool on, bool notify = true);
  bool Click() override;
  // Shown while on (a check mark), hidden while off.
  Ref<Object> graphic;
  // Shown while off, if set.
  Ref<Object> offGraphic;
  std::vector<std::function<void(bool)>> onValueChanged;

  void Start() override;

 private:
  void Show();
  bool isOn_ = true;
};

// A viewport (its own rectangle, which clips what is inside) over a larger content rectangle
// that the pointer drags. Content position 0..1: 0 shows the left / bottom end, 1 the right / top.
class ScrollRect : public Behaviour {
 public:
  Ref<RectTransform> content;
  bool horizontal = false, vertical = true;
  float decelerationRate = 0.135f;  // velocity kept after one second of coasting

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(const Vec2& p);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
  Vec2 velocity() const { return velocity_; }

  // From the EventSystem, in virtual pixels. A view that snaps to pages decides where to go when
  // the drag ends.
  void BeginDrag();
  void Drag(const Vec2& delta);
  virtual void EndDrag();
  bool dragging() const { return dragging_; }

  void LateUpdate() override;

 private:
  void Clamp();
  Vec2 velocity_{0.0f};
  Vec2 lastDelta_{0.0f};
  bool dragging_ = false;
};

}  // namespace cp::ui
