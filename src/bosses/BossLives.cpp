/*
 * Turns a controller kind into the lives of that kind's current instance, read afresh on each
 * call.
 */
#include "bosses/BossLives.h"

#include "bosses/BossManager.h"
#include "bosses/CounterBosses.h"

namespace {

template <typename T>
std::optional<int> LivesOf() {
  // Zero lives is still a value; a null instance gives nullopt, so callers can tell the two apart.
  if (const T* boss = T::instance) return boss->lives;
  return std::nullopt;
}

}  // namespace

std::optional<int> BossLives(BossController controller) {
  switch (controller) {
    case BossController::BossManager: return LivesOf<BossManager>();
    case BossController::BossManager2: return LivesOf<BossManager2>();
    case BossController::BossManager3: return LivesOf<BossManager3>();
    case BossController::BossManager4: return LivesOf<BossManager4>();
    case BossController::BossManagerDacBiet: return LivesOf<BossManagerDacBiet>();
  }
  return std::nullopt;
}
