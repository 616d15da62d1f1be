// The level controller's item placement after explosions.
#include <algorithm>
#include <cmath>

#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "level/MainController.h"
#include "level/MonoUtils.h"
#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shell/Sound.h"
#include "util/CUtils.h"

namespace {

// Weights of items[0..5]; index 3 is rarer with one path.
const std::vector<float> WEIGHTS_TWO_PATHS = {100, 100, 100, 10, 100, 20};
// These weights add up to 425 and the two-path ones to 430, so index 3 has a share of 5/425, about
// 1.2 %, against 10/430, about 2.3 %.
const std::vector<float> WEIGHTS_ONE_PATH = {100, 100, 100, 5, 100, 20};
// Closer than this to its hole (path units), a chain gets items[3].
constexpr float NEAR_HOLE_ONE_PATH = 10.0f;
constexpr float NEAR_HOLE_TWO_PATHS = 5.0f;
constexpr std::size_t NEAR_HOLE_ITEM = 3;

}  // namespace

void MainController::SpawnRandomItem(const std::vector<Sphere*>& explodedBalls) {
  const ItemConfig& c = attacks.itemConfig;
  const int n = static_cast<int>(explodedBalls.size());
  if (n < c.minExplodeBalls) return;
  cp::Random& random = scene().random();
  // Drawn before the item limits are checked, so a long enough run uses up one random number even
  // when no item can follow.
  const int r = random.Range(0, 100);
  // With randomCoef 30 a roll of 30 still passes and 31 stops here.
  if (c.randomCoef < static_cast<float>(r)) return;
  if (numItems >= c.maxItems) return;
  if (lastItemTime + c.gapTime > scene().time()) return;

  // The middle ball of the run: index 2 for both 4 and 5 balls.
  const Sphere* b = explodedBalls[static_cast<std::size_t>(n / 2)];
  const SphereController* chain = SphereController::instance;
  if (!b || !chain || chain->spheres.empty()) return;  // nothing placed, nothing counted
  const float d = chain->KhoangCachLo();
  const cp::Vec3 p = b->object().position() - cp::Vec3(0.0f, 0.0f, 0.3f);

  const cp::Camera* camera = scene().mainCamera();
  const float halfWidth = camera ? camera->layoutHalfWidth() : cp::Camera::DEFAULT_HALF_WIDTH;
  const float halfHeight = camera ? camera->layoutHalfHeight() : 6.4f;
  MonoUtils* registry = MonoUtils::instance;
  // Keeps items off the screen's edges. With the fallback half height of 6.4, the ball's y must
  // lie strictly between −5.4 and 5.4.
  if (registry && std::fabs(p.x) < halfWidth - 0.3f && std::fabs(p.y) < halfHeight - 1.0f) {
    cp::log::Info("So Duong {}", numPaths);
    cp::log::Info("Khoang Cach Lo {}", d);
    const bool twoPaths = numPaths >= 2;
    std::size_t k = NEAR_HOLE_ITEM;
    // At a distance of 7 a two-path level still draws by weight, while a one-path level gets the
    // near-hole item.
    if (d >= (twoPaths ? NEAR_HOLE_TWO_PATHS : NEAR_HOLE_ONE_PATH)) {
      if (Sound::instance) Sound::instance->Play(Sound::Others::booster, 0.5f);
      k = static_cast<std::size_t>(CUtils::ChooseRandomWithProbs(random, twoPaths ? WEIGHTS_TWO_PATHS : WEIGHTS_ONE_PATH));
    }
    if (k < registry->items.size()) registry->Create(registry->items[k], p);
  }
  // Reached also when p lay outside the margins: the attempt counts towards maxItems and restarts
  // the gap.
  ++numItems;
  lastItemTime = scene().time();
}
