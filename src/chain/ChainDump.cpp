// The chain's sections of the headless runner's state dump.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "chain/GameState.h"
#include "chain/SphereController.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace {

nlohmann::json Vec(const cp::Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// Leader and follower are written as booleans rather than nested balls, so an entry stays flat
// however long the chain is. hiddenType is null unless the ball's type is Hidden.
nlohmann::json Ball(const Sphere& b) {
  return {{"type", Sphere::Name(b.type)},
          {"status", Sphere::Name(b.status)},
          {"pos", Vec(b.position())},
          {"pathIndex", b.pathIndex},
          {"speed", b.speed},
          {"direction", b.direction},
          {"iceLayer", b.iceLayer},
          {"hiddenType", b.type == Sphere::Type::Hidden ? nlohmann::json(Sphere::Name(b.hiddenType)) : nlohmann::json()},
          {"leader", b.leader() != nullptr},
          {"follower", b.follower() != nullptr}};
}

}  // namespace

// The callbacks run after this method has returned, so they read the state as it is when the dump
// is taken. They capture nothing but the scene pointer, and that one is copied because the local
// variable is gone by then; the other values they read are static.
void SphereController::RegisterDumps() {
  cp::DebugHooks& debug = scene().debug();
  cp::Scene* s = &scene();
  debug.AddDumpSection("gameState", [](nlohmann::json& dump) {
    nlohmann::json states = nlohmann::json::array();
    for (auto st : GameState::states) states.push_back(GameState::Name(st));
    dump["gameState"] = states;
  }, &object());
  debug.AddDumpSection("pauseGame", [](nlohmann::json& dump) { dump["pauseGame"] = GameState::pauseGame; }, &object());
  debug.AddDumpSection("paths", [s](nlohmann::json& dump) {
    // The controllers are gathered from the scene at dump time, so this one section covers the
    // other paths too, not just that of the controller registering it.
    std::vector<SphereController*> controllers = s->FindAll<SphereController>();
    // Sorting by index makes the order of the paths independent of the order in which the scene
    // finds them; controllers with equal indices keep their found order.
    std::stable_sort(controllers.begin(), controllers.end(),
                     [](const SphereController* a, const SphereController* b) { return a->index < b->index; });
    nlohmann::json paths = nlohmann::json::array();
    for (const SphereController* c : controllers) {
      nlohmann::json balls = nlohmann::json::array();
      // Balls are written in the order of spheres, and each pointer is dereferenced unchecked, so
      // the list must hold no null.
      for (const Sphere* b : c->spheres) balls.push_back(Ball(*b));
      nlohmann::json path = {{"index", c->index},
                             {"completeSpawning", c->completeSpawning},
                             {"completed", c->reportedComplete()},
                             {"defaultSpeed", c->defaultSpeed},
                             {"waypoints", c->waypoints().size()},
                             {"pushers", c->listPushers.size()},
                             {"stones", c->listStones.size()},
                             {"balls", balls}};
      // The key is written as null when there is no trace ball, so every path entry has the same
      // keys.
      if (const Sphere* t = c->trace()) path["trace"] = {{"pos", Vec(t->position())}, {"pathIndex", t->pathIndex}};
      else path["trace"] = nullptr;
      paths.push_back(path);
    }
    dump["paths"] = paths;
  }, &object());
  debug.AddDumpSection("currentTypes", [](nlohmann::json& dump) {
    nlohmann::json types = nlohmann::json::array();
    for (const SphereType& t : currentTypes) types.push_back({{"type", Sphere::Name(t.type)}, {"number", t.number}});
    dump["currentTypes"] = types;
  }, &object());
  // These are static members shared by the controllers, so they are written once here instead of
  // under each path.
  debug.AddDumpSection("chain", [](nlohmann::json& dump) {
    dump["chain"] = {{"isPausing", isPausing},
                     {"endPausedTime", endPausedTime},
                     {"lastSphere", lastSphere},
                     {"sameSpheres", sameSpheres},
                     {"ballColor", ballColor}};
  }, &object());
}
