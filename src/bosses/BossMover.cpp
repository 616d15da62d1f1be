/*
 * Moves a boss body between waypoints for its routines: Cycle picks currentPos, StepTowards walks
 * to it, and Dead tells a routine when to stop.
 */
#include "bosses/BossMover.h"

#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

const char* BossMover::Waypoint() const {
  if (const char* at = NameAt(object().position())) return at;
  return NameAt(currentPos);
}

void BossMover::Cycle(bool useC) { Next(object().position(), currentPos, useC); }

bool BossMover::StepTowards(float speed) {
  cp::Object& o = object();
  if (Same(o.position(), currentPos)) return true;
  // Scaled by frame time: speed 2 over a 0.02 s frame moves at most 0.04 units.
  o.SetPosition(cp::MoveTowards(o.position(), currentPos, speed * scene().deltaTime()));
  return Same(o.position(), currentPos);
}

void BossMover::ShowCanvas(bool shown) {
  if (canvasPrefab) canvasPrefab->SetActive(shown);
}

bool BossMover::Dead() {
  const std::optional<int> lives = BossLives(controller_);
  // No controller and 0 lives both count as not beaten; -1 is the first value that does.
  if (!lives || *lives >= 0) return false;
  const cp::Vec3 p = object().position();
  object().SetPosition({p.x, p.y, 2.0f});
  cp::log::Info("die");
  return true;
}

void BossMover::RemoveLater(cp::Object* shot, double seconds) {
  if (shot && !shot->destroyed()) scene().Destroy(*shot, seconds);
}
