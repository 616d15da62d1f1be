#pragma once
// The level scene's registry of templates: balls, effects, items, decorations and the looks
// (materials, pictures) that gameplay switches, the fly-to targets, and the two booster routines
// (the bomb rain and the hammer). Entries are template names; the content registers templates
// under these names and sets the look hooks. The names the chain copies, and the calls it copies
// them with, are its ChainRegistry part: the registry installs itself there too.
//
// The order of `items` (the placement code relies on it):
//   0 ItemBomb        random placement, weight 100
//   1 ItemMultiColor  random placement, weight 100
//   2 ItemColor       random placement, weight 100
//   3 ItemBackward    random placement, weight 10 with two paths, 5 with one; and always the item
//                     placed when a chain is near its hole (it rolls the chains back)
//   4 ItemPause       random placement 100; compliment drop
//   5 ItemRainBomb    random placement 20; compliment drop
//   6 ItemLaser       compliment drop
//   7 ItemArrow       compliment drop
//   8 ItemCoin        compliment drop
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chain/ChainRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"

namespace cp {
class Object;
}
class Sphere;
class SphereController;

class MonoUtils : public cp::Behaviour, public ChainRegistry {
 public:
  static MonoUtils* instance;

  // Ball materials by colour index 0–5 (6: black look, 7: hidden look).
  std::vector<std::string> sphereMaterials = {"Colour1", "Colour2", "Colour3", "Colour4",
                                              "Colour5", "Colour6", "Black",   "Hidden"};
  std::vector<int> levelCannon;
  // One falling bomb of the bomb rain (tag "bua": it takes the chain ball it lands on).
  std::string rainBomb = "RainBomb";
  // Where coin streams fly to (the rubies counter at the top).
  cp::Vec3 coinMoveTarget{2.6f, 6.0f, 0.0f};
  std::string smokeHolePrefab;
  // Pictures of the ice cover by layer count − 1.
  std::vector<std::string> iceCoverSprites = {"Ice1", "Ice2", "Ice3", "Ice4"};
  cp::Vec3 scoreMoveTarget{0.0f};
  std::string bonusText;
  // The markers of a bonus stream.
  std::string scoreMarker = "ScoreMarker";
  // The hammer (a picture that swings down) and its impact (tag "bua").
  std::string hammer = "Hammer";
  std::string cubehammer = "CubeHammer";
  // The coin markers of a coin stream.
  std::string coin = "Coin";
  std::vector<std::string> items = {"ItemBomb",  "ItemMultiColor", "ItemColor", "ItemBackward", "ItemPause",
                                    "ItemRainBomb", "ItemLaser",   "ItemArrow", "ItemCoin"};
  std::vector<std::string> HangKivo;
  // Bomb rains running.
  int numDroppingBomb = 0;

  // How the content changes a look: a ball's material by index into sphereMaterials, a picture
  // object's picture by index into a picture list. Unset hooks leave the look alone.
  std::function<void(cp::Object& target, const std::string& material)> applyMaterial;
  std::function<void(cp::Object& target, const std::string& picture)> applyPicture;

  ~MonoUtils() override;
  // Installs the registry (also as the chain's templates) and registers the dump sections (items,
  // numDroppingBomb, boosters) and the script's booster press.
  void Awake() override;
  void OnDestroy() override;

  // A copy of the named template at a world position, or none for an empty or unknown name.
  cp::Object* Create(const std::string& templateName, const cp::Vec3& position,
                     cp::Object* parent = nullptr) override;
  cp::Object* Create(const std::string& templateName) override;
  void SetMaterial(cp::Object& target, int materialIndex) override;
  void SetIceCoverPicture(cp::Object& cover, int pictureIndex) override;
  cp::Scene& TemplateScene() override;

  // Up to six bombs, at least 0.6 s apart, while the game state is normal (a timed routine: start
  // it with StartRoutine).
  cp::Routine RainBomb();
  // The hammer falls on one target (a timed routine).
  cp::Routine Hammer();
  // Balls on every chain.
  int GetTotalBalls() const;
  // The chains' ball positions interleaved ball by ball (see ChooseTarget).
  std::vector<cp::Vec3> GetPositions() const;
  static std::vector<cp::Vec3> GetPositions(const std::vector<SphereController*>& chains);
  // The target of a bomb or the hammer among the positions: with 6 or more, 6 times in 10 the
  // fifth or sixth; exactly 2, the first; otherwise any but the last. None when there are none.
  static std::optional<cp::Vec3> ChooseTarget(const std::vector<cp::Vec3>& positions, cp::Random& random);

 private:
  std::vector<SphereController*> Chains() const;
};
