/*
 * Fills the scene's template registry with builders that assemble chain pieces and level scenery
 * on a root object when a template is used. Behaviour and collision are added here, while pictures
 * come from the Attach functions of ChainLooks. The chain's templates take their names from a
 * default MonoUtils, so lookups by those names find them. A level's two templates carry copies of
 * its data, and their names are written back into its attacks.
 */
#include "content/ChainTemplates.h"

#include <nlohmann/json.hpp>

#include "chain/Paths.h"
#include "chain/Pusher.h"
#include "chain/Sphere.h"
#include "chain/Trace.h"
#include "content/ChainLooks.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelMovers.h"
#include "content/levels/LevelObjects.h"
#include "level/MonoUtils.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/scene/Object.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/Scene.h"
#include "platform/tween/CatmullRom.h"

namespace content {

namespace {

// T must have type and colorIndex, as Sphere does. The "Sphere" tag matters beyond the chain:
// explosion effects search for it to find the ball whose colour they take. The trigger and the
// drawn ball share one radius, so touch and picture agree.
template <typename T>
void RegisterBall(cp::Scene& scene, const std::string& name, Sphere::Type type, int colorIndex) {
  scene.RegisterTemplate(name, [type, colorIndex](cp::Object& root) {
    root.SetTag("Sphere");
    auto& ball = root.Add<T>();
    ball.type = type;
    ball.colorIndex = colorIndex;
    cp::TriggerVolume::AddSphere(root, Sphere::RADIUS);
    AttachBallLook(root, type, colorIndex);
  });
}

void RegisterEffect(cp::Scene& scene, const std::string& name, double lifetime) {
  // The name is captured by copy because the caller's MonoUtils is gone when the builder runs. It
  // also selects the look: a name AttachEffectLook does not know gets the explosion of colour 0.
  scene.RegisterTemplate(name, [name, lifetime](cp::Object& root) {
    root.Add<cp::Lifetime>(lifetime);
    AttachEffectLook(root, name);
  });
}

}  // namespace

void RegisterChainTemplates(cp::Scene& scene) {
  const MonoUtils names;  // the registry's default template names
  using T = Sphere::Type;
  // Relies on the first six Sphere types being the plain colours in order: i = 2 registers a ball
  // of type 2 and colour 2, and a colour changer of colour 2.
  for (int i = 0; i < 6; ++i) {
    RegisterBall<Sphere>(scene, names.spheres[static_cast<std::size_t>(i)], static_cast<T>(i), i);
    RegisterBall<Sphere>(scene, names.sphereColors[static_cast<std::size_t>(i)], T::Color, i);
  }
  // For the types from here on the material follows the type, so colour 0 is just a filler for the
  // look.
  RegisterBall<Pusher>(scene, names.pusher, T::Pusher, 0);
  RegisterBall<Sphere>(scene, names.multiColor, T::MultiColor, 0);
  RegisterBall<Sphere>(scene, names.bomb, T::Bomb, 0);
  RegisterBall<Sphere>(scene, names.hidden, T::Hidden, 0);
  RegisterBall<Sphere>(scene, names.black, T::Black, 0);
  RegisterBall<Sphere>(scene, names.fire, T::Fire, 0);
  RegisterBall<Sphere>(scene, names.Ultimate, T::Ultimate, 0);
  RegisterBall<Sphere>(scene, names.Ghost, T::Ghost, 0);
  RegisterBall<Sphere>(scene, names.Thunder, T::Thunder, 0);
  RegisterBall<Sphere>(scene, names.BombTime, T::BombTime, 0);
  RegisterBall<Sphere>(scene, names.Laser, T::Laser, 0);
  RegisterBall<Sphere>(scene, names.Arrow, T::Arrow, 0);
  RegisterBall<Sphere>(scene, names.Stone, T::Stone, 0);
  for (std::size_t i = 0; i < names.trace.size(); ++i) {
    const int pathCount = static_cast<int>(i) + 1;
    scene.RegisterTemplate(names.trace[i], [pathCount](cp::Object& root) {
      auto& trace = root.Add<Trace>();
      trace.speed = TRACE_SPEED;
      AttachTraceLook(root, pathCount);
    });
  }
  scene.RegisterTemplate(names.ballShadow, [](cp::Object& root) { AttachShadowLook(root); });
  scene.RegisterTemplate(names.iceCover, [](cp::Object& root) { AttachIceCoverLook(root); });
  for (const std::string* effect : {&names.sphereExplosion, &names.bombExplosion, &names.hiddenExplosion,
                                    &names.colorExplosion, &names.GhostExplosion, &names.Bomtime})
    RegisterEffect(scene, *effect, 1.0);
  for (const auto& fx : names.breakIceFx) RegisterEffect(scene, fx, 1.0);
  // The hole's smoke stays until the hole takes it away.
  scene.RegisterTemplate("SmokeHole", [](cp::Object& root) { AttachEffectLook(root, "SmokeHole"); });
}

void RegisterLevelTemplates(cp::Scene& scene, LevelFile& level, const std::string& prefix) {
  const std::string quadName = prefix + "/Quad";
  const std::string pathsName = prefix + "/Paths";
  // The builder runs later, so it keeps its own copies of the backdrop name and the object list.
  scene.RegisterTemplate(quadName, [backdrop = level.backdrop, objects = level.objects](cp::Object& root) {
    root.SetTag("Quad");
    AttachBackdropLook(root, backdrop);
    const auto& kinds = LevelObjectKinds();
    for (const PlacedObject& placed : objects) {
      auto kind = kinds.find(placed.templateName);
      // An unknown kind is skipped and the rest are still placed.
      if (kind == kinds.end()) continue;
      cp::Object& o = root.scene().CreateObject(placed.templateName, &root);
      o.SetLocalPosition(placed.position);
      // A kind with a build function needs settings to be set, whereas movers may be null.
      if (kind->second.build) kind->second.build(o, *placed.settings);
      if (placed.movers) AttachMovers(o, *placed.movers);
    }
  });
  scene.RegisterTemplate(pathsName, [paths = level.paths](cp::Object& root) {
    Paths::BuildInto(root, paths);
    // Paths beyond MAX_PATHS get no groove or hole. Names count from 1, and each hole sits on the
    // last sampled point of its curve, where the groove ends.
    for (std::size_t i = 0; i < paths.size() && i < Paths::MAX_PATHS; ++i) {
      const std::vector<cp::Vec3> waypoints = cp::SampleCatmullRomWaypoints(paths[i]);
      cp::Object& groove = root.scene().CreateObject("Path" + std::to_string(i + 1), &root);
      AttachPathLook(groove, waypoints);
      cp::Object& hole = root.scene().CreateObject("Hole" + std::to_string(i + 1), &root);
      if (!waypoints.empty()) hole.SetLocalPosition(waypoints.back());
      AttachHoleLook(hole, static_cast<int>(i));
    }
  });
  // The quad template is registered either way; an empty name here tells that the level has none.
  level.attacks.quad = level.hasQuad ? quadName : std::string();
  level.attacks.paths = pathsName;
}

}  // namespace content
