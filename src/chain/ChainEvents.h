#pragma once
// What the chain tells the level it runs in, through this one seam instead of the level's own
// classes: a ball in the hole, a path cleared, the bonus walk along a cleared path, points scored,
// sounds, time won on a timed level, the fire put out; what the cannon needs from the chain; and
// the level's own scene, timer, paths and chains. The level installs its own (SphereController::events) while it
// runs; without one the chain tells nobody.
#include <functional>
#include <vector>

#include "platform/core/Math.h"

struct Attacks;
class Sphere;
class SphereController;
namespace cp {
class Scene;
}

// The gameplay sounds the chain asks for; the level plays them from its own sound set.
enum class ChainSound { Hit, Explosion, MoveBack, Pause, ChangeColor, Bomtime, banhra };

class ChainEvents {
 public:
  virtual ~ChainEvents() = default;
  // A run of balls of one colour exploded (they are exploding now), front to back.
  virtual void OnRunExploded(const std::vector<Sphere*>& balls) = 0;
  // A chain ball (not a pusher, trace ball or stone) rolled into the hole.
  virtual void OnBallInHole() = 0;
  // Whether the level has already ended: a path emptied after that earns no bonus.
  virtual bool HasEnded() const = 0;
  // Path `index` is cleared (nothing left on it but its stones and the pusher).
  virtual void OnPathCleared(int index) = 0;
  // The bonus walk along a cleared path runs until game time `time`.
  virtual void OnBonusUntil(double time) = 0;
  // Bonus points given at a point of a cleared path.
  virtual void OnBonus(const cp::Vec3& at, int points) = 0;
  // Points for the score at once (a run's score, the pusher taken with a ghost or a time bomb).
  virtual void OnScore(int points) = 0;
  // A gameplay sound to play now.
  virtual void OnSound(ChainSound sound) = 0;
  // A fired ball took a time ball: `seconds` more on the level's countdown.
  virtual void OnTimeAdded(int seconds) = 0;
  // A fired ball hit the fire: the ultimate ice boom's plane and explosion go out.
  virtual void OnFirePutOut() = 0;

  // --- the cannon ---
  // A chain took the level's description: the cannon takes its aiming mode and place from it.
  virtual void OnAttacksSet(const Attacks& attacks) = 0;
  // A run exploded: the colours on the board changed, and the cannon's balls may need new ones.
  virtual void OnColorsChanged() = 0;
  // A fired ball took the thunder item: the cannon gets a thunder ball.
  virtual void OnThunderItem() = 0;
  // Where the cannon aims (unit length); the balls it holds turn towards it.
  virtual cp::Vec3 AimDirection() const = 0;

  // --- the level itself ---
  // The level's scene.
  virtual cp::Scene& LevelScene() = 0;
  // Runs a task after `delay` seconds of game time, on the level: it dies with the level.
  virtual void Schedule(double delay, std::function<void()> task) = 0;
  // The level's paths, and its chain controllers (one per path).
  virtual int NumPaths() const = 0;
  virtual const std::vector<SphereController*>& Chains() const = 0;
  // A backward run the player got by watching an ad: the level plays on.
  virtual void OnPlayResumed() = 0;
};
