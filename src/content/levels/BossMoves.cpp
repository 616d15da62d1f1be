#include "content/levels/BossMoves.h"

#include <nlohmann/json.hpp>

#include "enemies/MoveLaser.h"
#include "platform/scene/Object.h"
#include "util/JsonInput.h"

// A first cut that knows only the laser glider; the other routines follow.
namespace content {

using nlohmann::json;

namespace {

bool IsPoint(const json& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }

cp::Vec3 PointOf(const json& v) { return cp::Vec3(v[0].get<float>(), v[1].get<float>(), 0.0f); }

}  // namespace

void CheckBossMoves(const json& moves, const std::string& field, std::vector<std::string>& faults) {
  if (!moves.is_object()) {
    faults.push_back(field + ": expected an object with a kind, found " + JsonExcerpt(moves));
    return;
  }
  if (!moves.contains("kind") || moves["kind"] != "MoveLaser") {
    faults.push_back(field + ".kind: expected MoveLaser");
    return;
  }
  for (const char* w : {"A", "B"})
    if (!moves.contains(w) || !IsPoint(moves[w])) faults.push_back(field + "." + w + ": expected a point [x, y]");
  if (moves.contains("C") && !IsPoint(moves["C"])) faults.push_back(field + ".C: expected a point [x, y]");
  if (moves.contains("speed") && (!moves["speed"].is_number() || moves["speed"].get<double>() < 0.0))
    faults.push_back(field + ".speed: expected a number of units a second, 0 or more");
}

void AddBossMoves(cp::Object& body, const json& moves) {
  auto& mover = body.Add<MoveLaser>();
  mover.A = PointOf(moves["A"]);
  mover.B = PointOf(moves["B"]);
  mover.hasC = moves.contains("C");
  if (mover.hasC) mover.C = PointOf(moves["C"]);
  mover.startPoint = mover.A;
  if (moves.contains("speed")) mover.speed = moves["speed"].get<float>();
}

}  // namespace content
