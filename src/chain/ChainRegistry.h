#pragma once
// The part of the level's template registry the chain reads: the names of the balls and effects
// it copies, and the calls that copy a template and switch a ball's or an ice cover's look. The
// level's registry derives from this and installs itself (ChainRegistry::instance) while it
// runs; without one the chain creates no balls or effects.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cp {
class Object;
class Scene;
}  // namespace cp

class ChainRegistry {
 public:
  inline static ChainRegistry* instance = nullptr;

  // Normal balls by colour index 0–5.
  std::vector<std::string> spheres = {"Sphere1", "Sphere2", "Sphere3", "Sphere4", "Sphere5", "Sphere6"};
  // Colour-changer balls, one per colour.
  std::vector<std::string> sphereColors = {"SphereColor1", "SphereColor2", "SphereColor3",
                                           "SphereColor4", "SphereColor5", "SphereColor6"};
  std::string pusher = "Pusher";
  std::string multiColor = "MultiColor";
  std::string bomb = "Bomb";
  std::string hidden = "Hidden";
  std::string black = "Black";
  std::string fire = "Fire";
  std::string Ultimate = "Ultimate";
  std::string Ghost = "Ghost";
  std::string Thunder = "Thunder";
  std::string BombTime = "BombTime";
  std::string Laser = "Laser";
  std::string Arrow = "Arrow";
  std::string Stone = "Stone";
  std::string sphereExplosion = "SphereExplosion";
  std::string bombExplosion = "BombExplosion";
  std::string hiddenExplosion = "HiddenExplosion";
  std::string colorExplosion = "ColorExplosion";
  std::string GhostExplosion = "GhostExplosion";
  std::string Bomtime = "BomtimeExplosion";
  // Trace balls by number of paths − 1.
  std::vector<std::string> trace = {"Trace1", "Trace2"};
  std::string ballShadow = "BallShadow";
  std::string iceCover = "IceCover";
  // The break effects of an ice cover by layers left.
  std::vector<std::string> breakIceFx = {"BreakIce0", "BreakIce1", "BreakIce2", "BreakIce3"};
  // The effect shown when a taken time ball adds seconds, by the seconds − 1.
  std::vector<std::string> time;

  virtual ~ChainRegistry() = default;

  // A copy of the named template at a world position, or none for an empty or unknown name.
  virtual cp::Object* Create(const std::string& templateName, const cp::Vec3& position,
                             cp::Object* parent = nullptr) = 0;
  virtual cp::Object* Create(const std::string& templateName) = 0;
  // A ball's material by index into the registry's materials (6: black look, 7: hidden look).
  virtual void SetMaterial(cp::Object& target, int materialIndex) = 0;
  // An ice cover's picture by layer count − 1.
  virtual void SetIceCoverPicture(cp::Object& cover, int pictureIndex) = 0;
  // The scene the templates are copied into.
  virtual cp::Scene& TemplateScene() = 0;
};
