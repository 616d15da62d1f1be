#pragma once
// Routes the pointer to the interface: a press on a control and a release over the same control
// clicks it; a drag inside a scroll view scrolls it (and cancels the click). Controls also stand in
// the world: a button or toggle on an object with a trigger volume takes the pointer where the
// volume is, under every canvas. Also answers "is the pointer over any interface element" and
// presses buttons by name for scripts. A canvas creates one when the scene has none.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"

namespace cp::ui {

class EventSystem : public Behaviour {
 public:
  static EventSystem& Ensure(Scene& scene);

  void Awake() override;
  void Update() override;

  // Pointer travel (virtual pixels) after which a press becomes a drag.
  float dragThreshold = 12.0f;

 private:
  Ref<Selectable> pressed_;
  Ref<ScrollRect> scroll_;
  Vec2 pressAt_{0.0f}, last_{0.0f};
  bool dragging_ = false;
};

// The topmost raycast target under a screen point (pixels, y down), or null. Canvases with a
// higher order come first; inside one, later-drawn elements first. Scroll views clip.
Graphic* RaycastAt(const Scene& scene, const Vec2& screenPoint);
// The world control under a screen point (pixels, y down): an active, interactable button or toggle
// whose object's trigger volume holds the point seen through the main camera; the latest made
// first. Null when there is none.
Selectable* WorldSelectableAt(const Scene& scene, const Vec2& screenPoint);
// Whether the pointer is over any interface element or world control that takes the pointer.
bool IsPointerOverAny(const Scene& scene);
// Screen pixels (y down) to a canvas's virtual pixels (y up).
Vec2 ScreenToCanvas(const Scene& scene, const Vec2& screenPoint);
// Presses the active control named `name` (buttons and toggles); false when none is there or it is
// not interactable.
bool ClickNamed(Scene& scene, const std::string& name);

}  // namespace cp::ui
