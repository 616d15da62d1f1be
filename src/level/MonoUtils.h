#pragma once
// The level scene's registry of templates: balls, effects, decorations and the looks (materials,
// pictures) that gameplay switches. Entries are template names; the content registers templates
// under these names and sets the look hooks.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace cp {
class Object;
}
class Sphere;

class MonoUtils : public cp::Behaviour {
 public:
  static MonoUtils* instance;

  // Normal balls by colour index 0–5; their materials (6: black look, 7: hidden look).
  std::vector<std::string> spheres = {"Sphere1", "Sphere2", "Sphere3", "Sphere4", "Sphere5", "Sphere6"};
  std::vector<std::string> sphereMaterials = {"Colour1", "Colour2", "Colour3", "Colour4",
                                              "Colour5", "Colour6", "Black",   "Hidden"};
  // Colour-changer balls, one per colour.
  std::vector<std::string> sphereColors = {"SphereColor1", "SphereColor2", "SphereColor3",
                                           "SphereColor4", "SphereColor5", "SphereColor6"};
  std::vector<int> levelCannon;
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
  std::string rainBomb;
  // Trace balls by number of paths − 1.
  std::vector<std::string> trace = {"Trace1", "Trace2"};
  cp::Vec3 coinMoveTarget{0.0f};
  std::string smokeHolePrefab;
  std::string ballShadow = "BallShadow";
  std::string iceCover = "IceCover";
  // Pictures of the ice cover by layer count − 1, and the break effects by layers left.
  std::vector<std::string> iceCoverSprites = {"Ice1", "Ice2", "Ice3", "Ice4"};
  std::vector<std::string> breakIceFx = {"BreakIce0", "BreakIce1", "BreakIce2", "BreakIce3"};
  cp::Vec3 scoreMoveTarget{0.0f};
  std::string bonusText;
  std::string hammer;
  std::string cubehammer;
  std::vector<std::string> items;
  std::vector<std::string> HangKivo;
  std::vector<std::string> time;
  int numDroppingBomb = 0;

  // How the content changes a look: a ball's material by index into sphereMaterials, a picture
  // object's picture by index into a picture list. Unset hooks leave the look alone.
  std::function<void(cp::Object& target, const std::string& material)> applyMaterial;
  std::function<void(cp::Object& target, const std::string& picture)> applyPicture;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  // A copy of the named template at a world position, or none for an empty or unknown name.
  cp::Object* Create(const std::string& templateName, const cp::Vec3& position, cp::Object* parent = nullptr);
  cp::Object* Create(const std::string& templateName);
  void SetMaterial(cp::Object& target, int materialIndex);
  void SetIceCoverPicture(cp::Object& cover, int pictureIndex);
};
