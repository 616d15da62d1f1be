/*
 * Carries out the effect of each collected item. Every DoTask runs Item::DoTask first, which uses
 * up the fired ball and leaves the item's object only 0.1 s to live. The arrow, bomb, colour,
 * laser and multicolour kinds then hand over to the cannon. The others act on the chains, the coin
 * stream or the bomb rain and call GameState::EndFlying themselves.
 */
#include "level/ItemKinds.h"

#include "chain/GameState.h"
#include "chain/SphereController.h"
#include "enemies/SpawnAndMoveObjects.h"
#include "level/MainController.h"
#include "level/MonoUtils.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"
#include "shooter/BallShooter.h"
#include "util/CUtils.h"

namespace {

BallShooter* Shooter() { return BallShooter::instance; }

}  // namespace

void ItemArrow::DoTask() {
  Item::DoTask();
  if (BallShooter* s = Shooter()) s->CreateArrow();
}

void ItemBackward::DoTask() {
  Item::DoTask();
  SphereController::Backward();
  GameState::EndFlying();
}

void ItemBomb::DoTask() {
  Item::DoTask();
  if (BallShooter* s = Shooter()) s->CreateBomb();
}

void ItemCoin::DoTask() {
  Item::DoTask();
  if (MonoUtils* registry = MonoUtils::instance) {
    const cp::Vec3 p = object().position();
    const cp::Vec3 t = registry->coinMoveTarget;
    // The bend of the stream: the side point nearer the middle of the screen.
    const cp::Vec3 a = CUtils::GetMiddlePoint(p, t, 0.5f);
    const cp::Vec3 b = CUtils::GetMiddlePoint(p, t, -0.5f);
    // Length here is the distance from the world origin, so the path bends towards the centre of
    // the board.
    const cp::Vec3 m = glm::length(a) < glm::length(b) ? a : b;
    const cp::Vec3 lift(0.0f, 0.0f, 1.0f);
    // The stream runs on the level controller: the item itself goes in 0.1 s.
    if (MainController* main = MainController::instance)
      if (auto* stream = main->object().Get<SpawnAndMoveObjects>()) {
        // MainController sends its bonus markers through the same component, so marker and path
        // are set again before each Spawn.
        stream->marker = registry->coin;
        stream->SetWaypoints({p - lift, m - lift, t - lift});
        stream->Spawn();
      }
  }
  GameState::EndFlying();
}

void ItemColor::DoTask() {
  Item::DoTask();
  if (BallShooter* s = Shooter()) s->CreateColor();
}

void ItemLaser::DoTask() {
  Item::DoTask();
  if (BallShooter* s = Shooter()) s->CreateLaser();
}

void ItemMultiColor::DoTask() {
  Item::DoTask();
  if (BallShooter* s = Shooter()) s->CreateMultiColors();
}

void ItemPause::DoTask() {
  Item::DoTask();
  SphereController::Pause();
  GameState::EndFlying();
}

void ItemRainBomb::DoTask() {
  Item::DoTask();
  GameState::EndFlying();
  // The routine is started on the registry because the item is gone long before the rain could
  // end.
  if (MonoUtils* registry = MonoUtils::instance) registry->StartRoutine(registry->RainBomb());
}

void Coin::OnMoveComplete() { scene().Destroy(object()); }
