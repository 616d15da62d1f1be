#include "content/Showcase.h"

#include <nlohmann/json.hpp>

#include "platform/debug/DebugHooks.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/tween/CatmullRom.h"
#include "platform/tween/TweenManager.h"

namespace content {

namespace {

// Walks the sampled waypoints of a closed loop at a steady speed, for ever.
class DemoWalker : public cp::Behaviour {
 public:
  void Start() override {
    const std::vector<cp::Vec3> nodes = {{-2.5f, 4.0f, 0.0f}, {2.5f, 2.0f, 0.0f}, {-2.0f, -1.0f, 0.0f},
                                         {2.0f, -4.0f, 0.0f}, {-2.5f, 4.0f, 0.0f}};
    waypoints_ = cp::SampleCatmullRomWaypoints(nodes);
    object().SetPosition(waypoints_.back());
    scene().tweens().MovePath(object(), waypoints_, 1.5, cp::PathType::Linear).SetSpeedBased().SetLoops(-1);
    scene().debug().AddDumpSection("demo", [this](nlohmann::json& dump) {
      const cp::Vec3 p = object().position();
      dump["demo"] = {{"pos", {p.x, p.y, p.z}}, {"waypoints", waypoints_.size()}};
    }, &object());
  }

 private:
  std::vector<cp::Vec3> waypoints_;
};

}  // namespace

void RegisterShowcase(cp::Scene& scene, const ContentOptions&) {
  scene.RegisterScene(SHOWCASE_SCENE, "Showcase", [](cp::Scene& s) {
    cp::Object& camera = s.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.Add<cp::Camera>();
    s.CreateObject("Walker").Add<DemoWalker>();
  });
}

}  // namespace content
