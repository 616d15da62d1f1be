/*
 * Creates copies of named templates for the level, switches the looks of balls and ice covers
 * through hooks, and runs the bomb rain and the hammer. Awake publishes the object under two
 * static pointers, its own and the chain's, so it has to run before other code looks the registry
 * up. Both booster routines take the same path: they collect ball positions from the level
 * controller's chains, let ChooseTarget pick one, and create their effects there through Create,
 * which may return null.
 */
#include "level/MonoUtils.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "level/BoosterNumber.h"
#include "level/FooterBooster.h"
#include "level/Item.h"
#include "level/MainController.h"
#include "platform/debug/DebugHooks.h"
#include "platform/ui/Controls.h"
#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "shell/Sound.h"

MonoUtils* MonoUtils::instance = nullptr;

// Clears the same pointers as OnDestroy, for the case where the object goes without that call.
// Each is cleared only while it still points here, so a registry that has since taken over stays
// installed.
MonoUtils::~MonoUtils() {
  if (instance == this) instance = nullptr;
  if (ChainRegistry::instance == this) ChainRegistry::instance = nullptr;
}

void MonoUtils::Awake() {
  instance = this;
  ChainRegistry::instance = this;
  cp::DebugHooks& hooks = scene().debug();
  hooks.AddDumpSection("items", [this](nlohmann::json& dump) {
    nlohmann::json list = nlohmann::json::array();
    for (const Item* item : scene().FindAll<Item>()) {
      const cp::Vec3 p = item->object().position();
      list.push_back({{"kind", item->kind()}, {"pos", {p.x, p.y, p.z}}});
    }
    dump["items"] = std::move(list);
    dump["numDroppingBomb"] = numDroppingBomb;
    nlohmann::json counts = nlohmann::json::array();
    // A count's place in the array is its booster id.
    for (int id = 0; id < Quillon::Utils::BOOSTER_COUNT; ++id) counts.push_back(Quillon::Utils::GetBoosterNumber(id));
    dump["boosters"] = std::move(counts);
  }, &object());
  hooks.AddScriptHandler("booster", [this](const nlohmann::json& value, std::string& error) {
    if (!value.is_number_integer()) {
      // The error text says what was expected, not what went wrong.
      error = "a booster id";
      return false;
    }
    const int id = value.get<int>();
    for (FooterBooster* booster : scene().FindAll<FooterBooster>())
      if (booster->boosterID == id) {
        // As a finger would: the button clicks, then acts.
        if (booster->button) booster->button->Click();
        else booster->OnClick();
        return true;
      }
    error = "no footer booster " + std::to_string(id);
    return false;
  }, &object());
}

void MonoUtils::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (ChainRegistry::instance == this) ChainRegistry::instance = nullptr;
}

// An empty name gives null silently, as an entry left blank on purpose would; an unknown one is
// logged too. Callers have to test the result.
cp::Object* MonoUtils::Create(const std::string& templateName, const cp::Vec3& position, cp::Object* parent) {
  if (templateName.empty()) return nullptr;
  if (!scene().HasTemplate(templateName)) {
    cp::log::Warn("MonoUtils: no template named '{}'", templateName);
    return nullptr;
  }
  return &scene().Instantiate(templateName, position, parent);
}

cp::Object* MonoUtils::Create(const std::string& templateName) {
  if (templateName.empty()) return nullptr;
  if (!scene().HasTemplate(templateName)) {
    cp::log::Warn("MonoUtils: no template named '{}'", templateName);
    return nullptr;
  }
  return &scene().Instantiate(templateName);
}

// An index outside the list, or an unset hook, leaves the object's look as it is.
void MonoUtils::SetMaterial(cp::Object& target, int materialIndex) {
  if (materialIndex < 0 || materialIndex >= static_cast<int>(sphereMaterials.size())) return;
  if (applyMaterial) applyMaterial(target, sphereMaterials[static_cast<std::size_t>(materialIndex)]);
}

void MonoUtils::SetIceCoverPicture(cp::Object& cover, int pictureIndex) {
  if (pictureIndex < 0 || pictureIndex >= static_cast<int>(iceCoverSprites.size())) return;
  if (applyPicture) applyPicture(cover, iceCoverSprites[static_cast<std::size_t>(pictureIndex)]);
}

cp::Scene& MonoUtils::TemplateScene() { return scene(); }

// --- the bomb rain and the hammer ---

std::vector<SphereController*> MonoUtils::Chains() const {
  // Without a level controller there are no chains, which the callers treat like a level without
  // balls.
  if (!MainController::instance) return {};
  return MainController::instance->sphereControllers;
}

int MonoUtils::GetTotalBalls() const {
  int total = 0;
  for (const SphereController* c : Chains())
    if (c) total += static_cast<int>(c->spheres.size());
  return total;
}

std::vector<cp::Vec3> MonoUtils::GetPositions() const { return GetPositions(Chains()); }

std::vector<cp::Vec3> MonoUtils::GetPositions(const std::vector<SphereController*>& chains) {
  std::vector<cp::Vec3> out;
  if (chains.empty() || !chains[0]) return out;
  // The number of rounds is the longer of the first two chains. Chains A with three balls and B
  // with one give A0, B0, A1, A2.
  std::size_t n = chains[0]->spheres.size();
  if (chains.size() > 1 && chains[1]) n = std::max(n, chains[1]->spheres.size());
  for (std::size_t i = 0; i < n; ++i)
    for (const SphereController* c : chains)
      if (c && c->spheres.size() > i) out.push_back(c->spheres[i]->object().position());
  return out;
}

std::optional<cp::Vec3> MonoUtils::ChooseTarget(const std::vector<cp::Vec3>& positions, cp::Random& random) {
  // The draw comes before the size test, so it is used up for short lists too. With two chains of
  // three or more balls, indices 4 and 5 are the third ball of each.
  if (random.Range(0, 10) <= 5 && positions.size() >= 6) return positions[random.Range(0, 2) == 0 ? 4 : 5];
  if (positions.size() == 2) return positions[0];
  if (positions.size() > 1) return positions[static_cast<std::size_t>(random.Range(0, static_cast<int>(positions.size()) - 1))];
  if (positions.size() == 1) return positions[0];
  return std::nullopt;
}

namespace {

void PlayFireBall() {
  if (Sound::instance) Sound::instance->Play(Sound::Others::FireBall, 0.5f);
}

}  // namespace

// The loop is left by break and never by co_return, so that the count raised here is lowered again
// at the end.
cp::Routine MonoUtils::RainBomb() {
  ++numDroppingBomb;
  double last = 0.0;
  int dropped = 0;
  while (GetTotalBalls() > 0) {
    // Checked about every 0.1 s. While the state isn't normal no bomb falls, and the time spent
    // waiting doesn't count as one of the six.
    if (GameState::IsNormal() && scene().time() - last >= 0.6) {
      const std::optional<cp::Vec3> q = ChooseTarget(GetPositions(), scene().random());
      if (!q) break;  // no target: as if no ball were left
      // The bomb starts 3 to the left of and 8 above its target. It flies to where the ball was
      // when chosen, even if the chain moves on during the 0.7 s.
      if (cp::Object* bomb = Create(rainBomb, *q + cp::Vec3(-3.0f, 8.0f, -4.0f))) {
        PlayFireBall();
        // The callback runs later and the bomb may be gone by then, so it holds a Ref and tests it
        // instead of keeping a bare pointer.
        cp::Ref<cp::Object> fallen(*bomb);
        const cp::Vec3 at = *q;
        scene().tweens().MoveTo(*bomb, at, 0.7).OnComplete([this, fallen, at] {
          // The bomb has reached the chain: its burst, and it goes (the ball it landed on has
          // already been taken by its contact).
          Create(bombExplosion, at - cp::Vec3(0.0f, 0.0f, 0.1f));
          if (cp::Object* b = fallen.get()) scene().Destroy(*b, 0.1);
        });
      }
      last = scene().time();
      // Counted even when Create gave nothing, so a missing template still ends the rain after six
      // rounds.
      if (++dropped == 6) break;
    }
    co_await cp::WaitSeconds(0.1);
  }
  // Keeps the rain counted as running for most of the last bomb's flight.
  co_await cp::WaitSeconds(0.6);
  --numDroppingBomb;
}

// The target is picked once, so the impact 0.4 s later lands where the hammer was shown even if
// the balls have moved. With no target the routine ends at once.
cp::Routine MonoUtils::Hammer() {
  const std::optional<cp::Vec3> q = ChooseTarget(GetPositions(), scene().random());
  if (!q) co_return;
  if (cp::Object* h = Create(hammer, *q)) scene().Destroy(*h, 2.0);
  co_await cp::WaitSeconds(0.4);
  if (cp::Object* impact = Create(cubehammer, *q)) scene().Destroy(*impact, 0.5);
  PlayFireBall();
  co_await cp::WaitSeconds(0.1);
}
