#pragma once
// The one owner of a level's own state. The chain, the cannon, the level controller, the enemies
// and the bosses keep some of their per-level values in class-level (static) fields, and those
// would carry whatever one level left into the next (a pause booster's flag, the colour rule's
// last colour, the second-chance flag, counters the bosses read...). The level scene calls Reset
// before it builds a level, so every level starts from the same values, whatever was played
// before it in the same run.
//
// What Reset sets back, by owner:
//   SphereController  lastSphere, sameSpheres, ballColor, currentTypes, attacks, endPausedTime,
//                     beginDelayTime, isPausing, a
//   Sphere            a, c (with SphereController::a, the counters the counter bosses follow)
//   GameState         states (Init), pauseGame
//   MainController    overnomore
//   GetCanonData      i (the cannon look, mirrored under "levelCanon" once the scene sets it up)
//   TimerNo           timeBar, hearth
//   the bosses' bars  HealthBar, hearth of HealthBoss, HealthBoss2, HearthBoss3, HearthBoss4,
//                     HearthBossDacBiet
//   Timer             behaviour (the last task's owner: never a component of an earlier level)
//   SphereController::events (the level controller the chain reports to) and the `instance` of
//   what lives in the level scene only (the level controller, chains, paths, cannon, score,
//   guides, continue offer, the level's video button, enemies, obstacles, ruby bags, timers, the
//   bosses' life controllers): their objects clear them when they go; clearing them here as
//   well means no pointer into a finished level can ever be read by the next one.
//
// Meant to outlive a level, and left alone:
//   RubyIncrease::flag            the ruby switch: on when the game starts; the map writes it
//                                 when a level is chosen and every ruby bag that bursts flips it,
//                                 also across levels
//   PauseDialog::adscount,        every second pause dialog, and every second completion dialog,
//   CompleteDialog::adscount      of a run shows an interstitial: two counters for the whole run
//   the run's ad, analytics and network counts (platform/ads, analytics, net)
//   VideoButtonBase::rewardedVideoPeriod   the remote configuration's value
//   Quillon::Utils::onBoosterNumberChanged, CurrencyController's balance events: their subscribers
//                                 leave them when they go
//   the stored values (CPlayerPrefs: rubies, boosters, stars, settings...), the settings, the
//   picture, art and sound caches, and the persistent object's services and their `instance`s
//   (sound, music, fader, advertising, configuration, promotion).
#include <nlohmann/json_fwd.hpp>

namespace cp {
class Object;
class Scene;
}  // namespace cp

class LevelState {
 public:
  // Sets every per-level value back to what a run of the game starts with. Called where the level
  // scene starts a level, before any of the level's objects exist.
  static void Reset();

  // The per-level values that no other dump section shows, as the section "levelState", for as
  // long as `owner` lives.
  static void RegisterDump(cp::Scene& scene, cp::Object& owner);
  static void Write(nlohmann::json& out);
};
