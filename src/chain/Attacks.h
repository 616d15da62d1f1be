#pragma once
// The description of one level: its waves, speeds, colour rules, cannon and path settings. Read
// from the level's file at level start and read-only during play.
#include <optional>
#include <string>
#include <vector>

#include "chain/ShooterType.h"
#include "platform/core/Math.h"

// When items drop out of explosions.
struct ItemConfig {
  int maxItems = 5;
  float randomCoef = 30.0f;
  int minExplodeBalls = 4;
  float gapTime = 11.0f;
};

// One wave: an explicit list of balls, or a random run of ballFrom..ballTo balls.
struct Attack {
  std::string listBalls;
  int ballFrom = 0;
  int ballTo = 0;
  float delay = 0.0f;
  int numHidden = 0;
  int numBlack = 0;
  int numGhost = 0;
  int numStone = 0;
};

struct Attacks {
  float speed = 0.5f;
  int numPaths = 1;
  int maxSameBalls = 4;
  int sameBallCoef = 200;
  ItemConfig itemConfig;
  int colorball = 5;
  std::vector<Attack> attacks;
  ShooterType shooterType = ShooterType::Rotate;
  // Where the cannon stands; none leaves it where the scene put it.
  std::optional<cp::Vec3> cannonPosition;
  // Names of the templates copied at level start: the backdrop and the object carrying the paths.
  std::string quad;
  std::string paths;
  int score = 2000;
};
