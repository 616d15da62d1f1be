#pragma once
// A level scene played headless from one of the boss fixture levels (tests/bosses/levels), with
// the state dump at hand and a cannon that fires where it is told.
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../level/LevelGame.h"
#include "chain/GameState.h"
#include "platform/debug/DebugHooks.h"
#include "shooter/BallShooter.h"

namespace bosstest {

inline nlohmann::json Fixture(const std::string& name) {
  std::ifstream in(CHAINPOP_SOURCE_DIR "/tests/bosses/levels/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

class BossGame : public leveltest::LevelGame {
 public:
  explicit BossGame(const nlohmann::json& level) : LevelGame(1, {{1, level.dump()}}) {}
  explicit BossGame(const char* fixture) : BossGame(Fixture(fixture)) {}

  nlohmann::json Dump() {
    nlohmann::json d = nlohmann::json::object();
    scene().debug().WriteDump(d);
    return d;
  }
  // Waits until the cannon holds a ball and may fire, then fires it at a world point.
  bool FireAt(const cp::Vec3& at) {
    const bool ready = RunUntil(
        [] {
          BallShooter* s = BallShooter::instance;
          return s && s->slots[0].sphere && s->canShoot && GameState::IsNormal();
        },
        5.0);
    if (ready) BallShooter::instance->Shoot(at);
    return ready;
  }
  // Runs until the fired ball has landed somewhere (or `maxSeconds` passed).
  bool Land(double maxSeconds = 2.0) {
    return RunUntil([this] { return Dump()["flying"].empty(); }, maxSeconds);
  }
};

}  // namespace bosstest
