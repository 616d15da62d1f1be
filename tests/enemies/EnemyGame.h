#pragma once
// A level scene played headless from one of the enemy fixture levels (tests/enemies/levels), with
// the state dump at hand.
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../level/LevelGame.h"
#include "content/levels/LevelObjects.h"
#include "enemies/Projectiles.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/debug/DebugHooks.h"
#include "shooter/BallShooter.h"
#include "shooter/UIEvent.h"

namespace enemytest {

inline nlohmann::json Fixture(const std::string& name) {
  std::ifstream in(CHAINPOP_SOURCE_DIR "/tests/enemies/levels/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

class EnemyGame : public leveltest::LevelGame {
 public:
  explicit EnemyGame(const nlohmann::json& level) : LevelGame(1, {{1, level.dump()}}) {
    content::RegisterEnemyTemplates(scene());
  }
  explicit EnemyGame(const char* fixture) : EnemyGame(Fixture(fixture)) {}

  nlohmann::json Dump() {
    nlohmann::json d = nlohmann::json::object();
    scene().debug().WriteDump(d);
    return d;
  }
  cp::Vec3 cannon() { return UIEvent::instance->object().position(); }
  // A shot of a kind ("Ball", "MoveDown" ...) at a world point, as a launcher creates it.
  cp::Object& Launch(const std::string& kind, const cp::Vec3& at) {
    return scene().Instantiate(content::ShotTemplate(kind), at, cp::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  // Live shots of one kind in the dump.
  int CountShots(const std::string& kind) {
    int n = 0;
    const nlohmann::json d = Dump();
    for (const auto& p : d["projectiles"]) n += p["kind"] == kind;
    return n;
  }
  void Step() { engine.Step(); }
};

}  // namespace enemytest
