// The cannon's sections of the headless runner's state dump ("shooter", "flying") and its script
// event ("hold": the two held balls become balls of the given types).
#include <nlohmann/json.hpp>

#include "chain/Sphere.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shooter/BallShooter.h"

namespace {

nlohmann::json Vec(const cp::Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// Scans every type through Sphere::Name, so a script uses exactly the spellings the dump writes.
// The match is case-sensitive, and an unknown name gives nullopt.
std::optional<Sphere::Type> TypeNamed(const std::string& name) {
  for (int i = 0; i < Sphere::TYPE_COUNT; ++i)
    if (name == Sphere::Name(static_cast<Sphere::Type>(i))) return static_cast<Sphere::Type>(i);
  return std::nullopt;
}

bool Holdable(Sphere::Type t) {
  // Balls that only exist on the chain or drive it cannot sit in the cannon.
  return t != Sphere::Type::Pusher && t != Sphere::Type::Trace && t != Sphere::Type::WillExplode;
}

}  // namespace

void BallShooter::RegisterDebug() {
  cp::DebugHooks& debug = scene().debug();
  // Captures this, so the section may run only while the shooter exists.
  debug.AddDumpSection("shooter", [this](nlohmann::json& dump) {
    nlohmann::json held = nlohmann::json::array();
    for (int i = 0; i < 2; ++i) {
      const auto t = HeldType(i);
      // An empty place becomes null instead of being left out, so the array keeps two entries and
      // index 0 stays the current ball.
      held.push_back(t ? nlohmann::json(Sphere::Name(*t)) : nlohmann::json());
    }
    dump["shooter"] = {{"type", Name(type)},
                       {"slots", held},
                       {"canShoot", canShoot},
                       {"tocBan", tocBan},
                       {"position", Vec(cannonRoot().position())},
                       {"direction", Vec(currentDirection)},
                       {"isReplacing", isReplacing},
                       {"isExchanging", isExchanging},
                       {"isCannonPointerDown", isCannonPointerDown},
                       {"pendingUpdate", applyUpdate != nullptr}};
  }, &object());
  // This section needs only the scene: it searches all spheres there, wherever they were created,
  // and keeps those in flight. With none flying it still writes an empty array.
  cp::Scene* s = &scene();
  debug.AddDumpSection("flying", [s](nlohmann::json& dump) {
    nlohmann::json flying = nlohmann::json::array();
    for (const Sphere* b : s->FindAll<Sphere>())
      if (b->status == Sphere::Status::Flying)
        flying.push_back({{"type", Sphere::Name(b->type)},
                          {"status", Sphere::Name(b->status)},
                          {"pos", Vec(b->position())},
                          {"velocity", Vec(b->flyingDirection * Sphere::FLYING_SPEED)}});
    dump["flying"] = flying;
  }, &object());
  // Both entries are checked before Hold is called, so a bad second name also leaves the first
  // place unchanged: ["Bomb", "x"] reports an error and converts nothing.
  debug.AddScriptHandler("hold", [this](const nlohmann::json& value, std::string& error) {
    if (!value.is_array() || value.size() != 2) {
      error = "expected [current, next] ball type names";
      return false;
    }
    std::optional<Sphere::Type> wanted[2];
    for (std::size_t i = 0; i < 2; ++i) {
      // A null entry leaves wanted[i] empty, which Hold takes as "that place stays": [null,
      // "Bomb"] changes only the next ball.
      if (value[i].is_null()) continue;
      if (!value[i].is_string()) {
        error = "expected a ball type name or null";
        return false;
      }
      const std::string name = value[i].get<std::string>();
      wanted[i] = TypeNamed(name);
      // The lookup result is tested first because Holdable needs a value to dereference.
      if (!wanted[i] || !Holdable(*wanted[i])) {
        error = "'" + name + "' is not a ball type the cannon can hold (such as \"Sphere1\" or \"Bomb\")";
        return false;
      }
    }
    Hold(wanted[0], wanted[1]);
    return true;
  }, &object());
}
