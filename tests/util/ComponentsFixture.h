#pragma once
// An engine with a canvas for the interface components, and small builders for their parts.
#include <memory>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace componenttest {

// A one-pixel picture, told apart by its name.
inline cp::Sprite Picture(const std::string& name) {
  cp::Sprite s;
  s.image = std::make_shared<cp::Image>(1, 1, name);
  s.rect = {0, 0, 1, 1};
  return s;
}

inline std::string NameOf(const cp::Sprite& s) { return s.image ? s.image->name() : std::string("(none)"); }

class Components {
 public:
  Components() {
    engine.input().SetScreenSize(720, 1280);
    canvas = &engine.scene().CreateObject("Canvas");
    canvas->Add<cp::ui::Canvas>();
    engine.Step();
  }

  cp::Scene& scene() { return engine.scene(); }
  // An element of the canvas (or of `parent`), 100 × 100 at the centre.
  cp::Object& Element(const std::string& name, cp::Object* parent = nullptr) {
    cp::Object& o = scene().CreateObject(name, parent ? parent : canvas);
    o.Add<cp::ui::RectTransform>(cp::Vec2(0.5f), cp::Vec2(0.0f), cp::Vec2(100.0f));
    return o;
  }
  cp::ui::Button& MakeButton(const std::string& name, cp::Object* parent = nullptr) {
    cp::Object& o = Element(name, parent);
    o.Add<cp::ui::Image>();
    return o.Add<cp::ui::Button>();
  }
  cp::ui::Text& MakeText(const std::string& name, cp::Object* parent = nullptr) {
    return Element(name, parent).Add<cp::ui::Text>("", 30);
  }
  bool Click(const std::string& name) { return cp::ui::ClickNamed(scene(), name); }
  void RunFor(double seconds) { engine.RunUntil(engine.clock().Time() + seconds); }

  cp::Engine engine;
  cp::Object* canvas = nullptr;
};

}  // namespace componenttest
