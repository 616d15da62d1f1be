#pragma once
// A bot that plays a level as a decent player would, through the same input a finger gives: it
// taps the board to fire (the point is mapped to the screen through the main camera, as a
// script's taps are), taps the cannon to swap its two balls, and presses dialog buttons by name.
//
// What it sees and how it acts:
// - It looks at the board when the cannon is ready, picks where the current ball makes the
//   longest run (three or more explode), preferring balls nearer the hole; when the next ball
//   does better it swaps first. With no run to make it puts the ball beside one of its colour,
//   else at the back of the chain. Balls hidden behind others are not aimed at.
// - A direct-hit boss is shot when the line to it is clear of chain balls and neither ball makes a run,
//   or whenever the chain is still far from the hole. A bomb timer on the board comes before
//   anything else whenever the line to it is clear; a time-bomb ball in the chain is shot down
//   like a run, more so when the balls either side of it match.
// - Reaction time: it acts REACTION_MIN + up to REACTION_SPREAD seconds (uniform) after it
//   looked, leading the target by where that ball will be when the shot arrives.
// - Aim error: the shot's direction is off by a normal error of AIM_ERROR_DEGREES (one standard
//   deviation), AIM_ERROR_UNITS sideways for a sliding cannon.
// - The second-chance offer is declined (it gives up: the level is lost to the holes); guides are
//   closed with their button.
// Its own random source is seeded from the run's seed and never touches the game's.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/scene/Engine.h"

class Sphere;

namespace chainpop {

class BotInput : public cp::InputSource {
 public:
  static constexpr double REACTION_MIN = 0.20;
  static constexpr double REACTION_SPREAD = 0.20;
  static constexpr double AIM_ERROR_DEGREES = 1.0;
  static constexpr double AIM_ERROR_UNITS = 0.08;
  // After the level ends the bot waits this long, then the run may stop.
  static constexpr double LINGER = 1.5;

  explicit BotInput(std::uint64_t seed);
  void Sample(cp::Input& input, const cp::Scene& scene) override;

  // Whether the level ended LINGER seconds ago.
  bool finished() const { return finished_; }
  int shots() const { return shots_; }
  int swaps() const { return swaps_; }

 private:
  struct Plan {
    bool swap = false;
    cp::Vec3 aim{0.0f};
    double at = 0.0;  // game time to act
  };
  std::optional<Plan> Choose(const cp::Scene& scene);
  // Where to aim at a direct-hit boss so the shot meets its body, if no chain ball (at `balls`,
  // where they will be when the shot arrives) stands in the way.
  std::optional<cp::Vec3> BossAim(const cp::Vec3& cannon, double reaction, const std::vector<cp::Vec3>& balls) const;
  // Where to aim at a bomb timer on the board (the one that goes off first) when the line to it is
  // clear of chain balls.
  std::optional<cp::Vec3> BombAim(const cp::Scene& scene, const cp::Vec3& cannon, const std::vector<cp::Vec3>& balls) const;
  // Follows the boss's body, for its speed.
  void TrackBoss(double now);
  cp::Vec2 TapPoint(const cp::Scene& scene, const cp::Vec3& origin, const cp::Vec3& aim) const;
  double Reaction();

  std::mt19937_64 random_;
  std::optional<Plan> plan_;
  bool releasePending_ = false;
  double dialogSeen_ = -1.0;
  double endedAt_ = -1.0;
  bool finished_ = false;
  int shots_ = 0, swaps_ = 0;
  // A chain ball as tracked from frame to frame: where it stood and how fast it went.
  struct Track {
    std::uint64_t id;
    cp::Vec3 pos;
    cp::Vec3 velocity;
  };
  // Every chain ball of this frame, chains and balls in list order, and the same of the frame
  // before (kept to find each ball's last position; both buffers are reused).
  std::vector<Track> tracks_, lastTracks_;
  // The velocity of the ball at `index` of this frame's tracks (an index into the lists walked in
  // the same order), found by id when the lists have changed since.
  cp::Vec3 VelocityOf(std::size_t index, std::uint64_t id) const;
  // The direct-hit boss's body last frame and its speed.
  std::optional<cp::Vec3> bossLast_;
  double bossSeenAt_ = 0.0;
  cp::Vec3 bossVelocity_{0.0f};
};

// The bot's part of the run's report: shots, swaps and the balls that reached the holes.
nlohmann::json BotReport(const BotInput& bot);

}  // namespace chainpop
