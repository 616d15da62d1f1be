/*
 * Checks the JSON object that describes a boss's movement and builds the matching component on the
 * boss's body. A single table of kinds drives both halves: for each kind it holds the settings the
 * check accepts and the function that builds the component. Checking appends readable faults to
 * the caller's list and changes nothing else. Building reads the same fields without testing them
 * again, so it must only be given an object that passed the check. Settings missing from the
 * object keep the component's own default or a named fallback shot.
 */
#include "content/levels/BossMoves.h"

#include <cmath>
#include <functional>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "bosses/BossBienHinh.h"
#include "bosses/Glider.h"
#include "bosses/KivoAiCap.h"
#include "bosses/Walkers.h"
#include "content/levels/LevelObjects.h"
#include "enemies/MoveLaser.h"
#include "platform/scene/Object.h"
#include "util/JsonInput.h"
#include "util/TextFile.h"

namespace content {

using nlohmann::json;

namespace {

// The interface canvas the boss builder hangs under the body.
constexpr const char* CANVAS = "BossCanvas";
// The designed screen, in world units from its centre: a waypoint beyond it takes the boss out
// of sight.
constexpr double SCREEN_HALF_WIDTH = 3.6;
// Both limits are inclusive and apply to each axis by itself. The fault text in CheckBossMoves
// spells out 3.6 and 6.4, so a change here must be made there too.
constexpr double SCREEN_HALF_HEIGHT = 6.4;

// Picks the test CheckValue applies to a setting; the upper bounds stand there. A new value needs
// its own case in that switch, since a value no case tests is accepted.
enum class Value {
  GlideSpeed,  // units a second, 0 or more (a glider may be held still)
  WalkSpeed,   // units a second, above 0 (a walker at 0 would never arrive)
  Attacks,     // attacks a series, 0 or more
  Wait,        // seconds above 0
  Pause,       // seconds, 0 or more
  Pairs,       // a whole number 0 or more
  Shot,        // a shot kind
};

// The key must be spelled exactly as the kind's build function reads it: the check goes by this
// entry, while the builder looks the key up by its own literal.
struct Setting {
  const char* key;
  Value value;
};

// One routine a boss may carry: the settings it reads besides kind, A, B, (C) and start.
struct MoveKind {
  const char* name;
  // Decides whether the check accepts a C. The builders pass their own flag to SetPoints, so a
  // builder that passes true for a kind without C still gets none from a checked object.
  bool usesC;
  std::vector<Setting> settings;
  std::function<void(cp::Object& body, const json& moves)> build;
};

// The tests run from left to right for a reason: get<double>() throws on a value that isn't a
// number, so the type is tested first.
bool IsPoint(const json& v) {
  if (!v.is_array() || v.size() != 2) return false;
  for (const json& c : v)
    if (!c.is_number() || !std::isfinite(c.get<double>()) || std::fabs(c.get<double>()) > 1000.0) return false;
  return true;
}

// Needs a value that IsPoint accepts; it indexes and converts without looking. Waypoints lie in
// the plane z = 0.
cp::Vec3 PointOf(const json& v) { return cp::Vec3(v[0].get<float>(), v[1].get<float>(), 0.0f); }

std::string Show(const cp::Vec3& p) {
  auto num = [](float f) {
    std::string s = std::to_string(std::round(f * 1000.0f) / 1000.0f);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // A whole number loses its point as well: 2 goes from "2.000000" to "2." and then to "2".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return "[" + num(p.x) + ", " + num(p.y) + "]";
}

// Builders pass the component's current value as the fallback, so a missing key leaves its default
// unchanged.
float NumberOr(const json& m, const char* key, float fallback) { return m.contains(key) ? m[key].get<float>() : fallback; }

std::string ShotOr(const json& m, const char* key, const char* fallback) {
  return ShotTemplate(m.contains(key) ? m[key].get<std::string>() : std::string(fallback));
}

// The waypoints, and the start as a point: a waypoint's name or a point given in the file.
void SetPoints(Waypoints& w, const json& m, bool usesC) {
  w.A = PointOf(m["A"]);
  w.B = PointOf(m["B"]);
  w.hasC = usesC && m.contains("C");
  if (w.hasC) w.C = PointOf(m["C"]);
}

// Reads the waypoints already stored in w, so SetPoints must run first. Without a start the boss
// begins at A, and so it does for a string other than "B" or "C".
cp::Vec3 StartOf(const Waypoints& w, const json& m) {
  if (!m.contains("start")) return w.A;
  const json& s = m["start"];
  if (s.is_string()) return s == "B" ? w.B : s == "C" ? w.C : w.A;
  // A point that passed the check stands on a waypoint: start exactly there.
  const cp::Vec3* at = w.At(PointOf(s));
  return at ? *at : PointOf(s);
}

// The canvas is looked up by name at build time, so it has to hang under the body before the moves
// are added.
void AddCanvas(cp::Object& body, BossMover& boss) { boss.canvasPrefab = body.FindChild(CANVAS); }

template <typename T>
void BuildGlider(cp::Object& body, const json& m) {
  auto& g = body.Add<T>();
  SetPoints(g, m, true);
  g.startPoint = StartOf(g, m);
  g.speed = NumberOr(m, "speed", g.speed);
}

// waitKey is the spelling used in the JSON, "timeBan" or "timeban", while the member is timeBan
// either way. BossBienHinh lists no wait among its settings, so a checked object never changes its
// default.
template <typename T>
void BuildTransforming(cp::Object& body, const json& m, const char* waitKey) {
  auto& b = body.Add<T>();
  SetPoints(b, m, true);
  b.startPos = StartOf(b, m);
  AddCanvas(body, b);
  b.luotban = NumberOr(m, "luotban", b.luotban);
  b.timeBan = NumberOr(m, waitKey, b.timeBan);
  // The requires tests pick the shot fields by the members T has. Because b depends on T, a branch
  // for a member T lacks is dropped instead of failing to compile.
  if constexpr (requires { b.ballPrefab; }) b.ballPrefab = ShotOr(m, "ballPrefab", "Ball");
  if constexpr (requires { b.ballBoss; }) b.ballBoss = ShotOr(m, "ballBoss", "Ball1");
  if constexpr (requires { b.ballBossTrai; }) {
    b.ballBossTrai = ShotOr(m, "ballBossTrai", "BallSkullTrai");
    b.ballBossPhai = ShotOr(m, "ballBossPhai", "BallSkullPhai");
  }
}

template <typename T>
void BuildLaser(cp::Object& body, const json& m) {
  auto& b = body.Add<T>();
  SetPoints(b, m, true);
  b.startPos = StartOf(b, m);
  AddCanvas(body, b);
  b.luotban = NumberOr(m, "luotban", b.luotban);
  b.timeBan = NumberOr(m, "timeBan", b.timeBan);
  // The check caps this at 1000000, so it fits an int.
  if (m.contains("maxcount")) b.maxcount = m["maxcount"].get<int>();
  b.ballBossTrai = ShotOr(m, "ballBossTrai", "BallSkullTrai");
  b.ballBossPhai = ShotOr(m, "ballBossPhai", "BallSkullPhai");
  b.ballLaser = ShotOr(m, "ballLaser", "BallLaser");
  // This shot is fixed: no kind lists it as a setting, and the check would report it as an unknown
  // field.
  b.BanBallLaser = ShotTemplate("BanBallLaser");
  if constexpr (requires { b.speed; }) b.speed = NumberOr(m, "speed", b.speed);
}

// The table's order is also the order of the names in fault messages and in BossMoveKindNames.
const std::vector<MoveKind>& MoveKinds() {
  using V = Value;
  const Setting series = {"luotban", V::Attacks};
  // This key and the next differ only in the case of one letter, and JSON keys are case-sensitive.
  // The entry a kind lists must match the waitKey its builder is given.
  const Setting timeBan = {"timeBan", V::Wait};
  const Setting timeban = {"timeban", V::Wait};
  const Setting ballPrefab = {"ballPrefab", V::Shot};
  const Setting trai = {"ballBossTrai", V::Shot};
  const Setting phai = {"ballBossPhai", V::Shot};
  const Setting laser = {"ballLaser", V::Shot};
  const Setting pairs = {"maxcount", V::Pairs};
  const Setting walk = {"speed", V::WalkSpeed};
  // Built on the first call, with copies of the settings above. It lives until the program ends,
  // so the pointers FindKind returns into it stay valid.
  static const std::vector<MoveKind> kinds = {
      {"MoveLaser", true, {{"speed", V::GlideSpeed}}, BuildGlider<MoveLaser>},
      {"BossMoi", true, {{"speed", V::GlideSpeed}}, BuildGlider<BossMoi>},
      {"Move", true, {walk, ballPrefab},
       [](cp::Object& body, const json& m) {
         auto& b = body.Add<Move>();
         SetPoints(b, m, true);
         b.currentPos = StartOf(b, m);
         b.speed = NumberOr(m, "speed", b.speed);
         b.ballPrefab = ShotOr(m, "ballPrefab", "Ball");
       }},
      {"Move3", false, {walk, {"icePrefab", V::Shot}, {"contTime", V::Pause}},
       [](cp::Object& body, const json& m) {
         auto& b = body.Add<Move3>();
         SetPoints(b, m, false);
         b.currentPos = StartOf(b, m);
         b.speed = NumberOr(m, "speed", b.speed);
         b.contTime = NumberOr(m, "contTime", b.contTime);
         b.icePrefab = ShotOr(m, "icePrefab", "BallBossKunai1");
       }},
      {"BossBienHinh", false, {series, ballPrefab},
       [](cp::Object& body, const json& m) { BuildTransforming<BossBienHinh>(body, m, "timeBan"); }},
      {"BossBienHinh1", true, {series, timeBan, {"ballBoss", V::Shot}},
       [](cp::Object& body, const json& m) { BuildTransforming<BossBienHinh1>(body, m, "timeBan"); }},
      {"BossBienHinhBanGiua", true, {series, timeban, ballPrefab},
       [](cp::Object& body, const json& m) { BuildTransforming<BossBienHinhBanGiua>(body, m, "timeban"); }},
      {"BossBienHinhBanGiuaBossBang", true, {series, timeban, ballPrefab},
       [](cp::Object& body, const json& m) { BuildTransforming<BossBienHinhBanGiuaBossBang>(body, m, "timeban"); }},
      {"BossBienHinhBanGiuaBossBanhNo", true, {series, timeban, ballPrefab},
       [](cp::Object& body, const json& m) { BuildTransforming<BossBienHinhBanGiuaBossBanhNo>(body, m, "timeban"); }},
      {"BossBienHinhSkull", true, {series, timeBan, trai, phai},
       [](cp::Object& body, const json& m) { BuildTransforming<BossBienHinhSkull>(body, m, "timeBan"); }},
      {"KivoAiCapBienHinh", true, {series, timeBan, pairs, trai, phai, laser}, BuildLaser<KivoAiCapBienHinh>},
      {"KivoAiCapBienHinh1", true, {series, timeBan, pairs, trai, phai, laser}, BuildLaser<KivoAiCapBienHinh1>},
      {"KivoAiCapdingang", true, {series, timeBan, pairs, trai, phai, laser, walk}, BuildLaser<KivoAiCapdingang>},
      {"KivoAiCapdingang1", true, {series, timeBan, pairs, trai, phai, laser, walk}, BuildLaser<KivoAiCapdingang1>},
  };
  return kinds;
}

// Compares the text exactly, case included; an unknown name gives nullptr.
const MoveKind* FindKind(const std::string& name) {
  for (const MoveKind& k : MoveKinds())
    if (name == k.name) return &k;
  return nullptr;
}

std::string KindNames() {
  std::string list;
  for (const MoveKind& k : MoveKinds()) list += (list.empty() ? "" : ", ") + std::string(k.name);
  return list;
}

// Adds at most one fault per value; an empty `expected` at the end means it passed. With 0
// seconds, for example, a Wait fails at d <= 0 but a Pause passes.
void CheckValue(const json& v, const std::string& name, const char* kind, Value value, std::vector<std::string>& faults) {
  const bool number = v.is_number() && std::isfinite(v.get<double>());
  // The 0 is only a placeholder for a value that isn't a finite number: each numeric case that
  // uses d tests `number` first.
  const double d = number ? v.get<double>() : 0.0;
  std::string expected;
  switch (value) {
    case Value::GlideSpeed:
      if (!number || d < 0.0 || d > 1000.0) expected = "a speed of 0 or more (world units per second)";
      break;
    case Value::WalkSpeed:
      if (!number || d <= 0.0 || d > 1000.0) expected = "a speed above 0 (world units per second)";
      break;
    case Value::Attacks:
      if (!number || d < 0.0 || d > 1e6) expected = "the attacks of a series, a number 0 or more";
      break;
    case Value::Wait:
      if (!number || d <= 0.0 || d > 1e5) expected = "a wait in seconds, above 0";
      break;
    case Value::Pause:
      if (!number || d < 0.0 || d > 1e5) expected = "a pause in seconds, 0 or more";
      break;
    case Value::Pairs:
      // A number written 2.0 is refused, because the JSON library keeps it as floating point and
      // not as an integer.
      if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000)
        expected = "the skull pairs between two lasers, a whole number 0 or more";
      break;
    case Value::Shot:
      if (!v.is_string() || !IsShotKind(v.get<std::string>())) expected = "a shot kind (" + ShotKindNames() + ")";
      break;
  }
  if (!expected.empty()) faults.push_back(name + ": expected " + expected + " for the " + kind + ", found " + JsonExcerpt(v));
}

// The start must stand on a waypoint: off every one, the boss would have none to head for.
void CheckStart(const json& m, const std::string& field, const MoveKind& kind, std::vector<std::string>& faults) {
  if (!m.contains("start")) return;
  const json& s = m["start"];
  // C counts as a start only when the kind can use it and the object gives it.
  const bool withC = kind.usesC && m.contains("C");
  const std::string names = withC ? "A, B or C" : "A or B";
  if (s.is_string()) {
    const std::string n = s.get<std::string>();
    if (n != "A" && n != "B" && !(withC && n == "C"))
      faults.push_back(field + ".start: expected a waypoint of the " + kind.name + " (" + names + "), found " + JsonExcerpt(s));
    return;
  }
  if (!IsPoint(s)) {
    faults.push_back(field + ".start: expected a waypoint's name (" + names + ") or a point [x, y] on one, found " + JsonExcerpt(s));
    return;
  }
  // Stops when A or B is missing or any waypoint given is malformed, since SetPoints below would
  // read them unchecked. A missing C is fine.
  for (const char* w : {"A", "B", "C"})
    if ((m.contains(w) || std::string(w) != "C") && !(m.contains(w) && IsPoint(m[w]))) return;  // already reported
  // Filled by the same SetPoints and asked through the same At as when building, so the check and
  // StartOf agree on which points lie on a waypoint.
  Waypoints points;
  SetPoints(points, m, kind.usesC);
  if (points.At(PointOf(s))) return;
  std::string where = "A " + Show(points.A) + ", B " + Show(points.B);
  if (points.hasC) where += ", C " + Show(points.C);
  faults.push_back(field + ".start: expected the point where the " + kind.name + " starts to be one of its waypoints (" + where +
                   "), found " + Show(PointOf(s)) + ", which is at none of them");
}

}  // namespace

// Without a valid kind there is no list of settings to check against, so the first two faults
// return at once. After that every fault is gathered, so one pass can report several. Faults
// already in the list are kept.
void CheckBossMoves(const json& moves, const std::string& field, std::vector<std::string>& faults) {
  if (!moves.is_object()) {
    faults.push_back(field + ": expected an object with a kind, found " + JsonExcerpt(moves));
    return;
  }
  // contains() comes first because reading a missing key from a const json object is undefined.
  if (!moves.contains("kind") || !moves["kind"].is_string() || !FindKind(moves["kind"].get<std::string>())) {
    faults.push_back(field + ".kind: expected one of " + KindNames() + ", found " +
                     (moves.contains("kind") ? JsonExcerpt(moves["kind"]) : std::string("nothing")));
    return;
  }
  const MoveKind& kind = *FindKind(moves["kind"].get<std::string>());
  std::string known = kind.usesC ? "kind, A, B, C, start" : "kind, A, B, start";
  for (const Setting& s : kind.settings) known += std::string(", ") + s.key;
  for (auto it = moves.begin(); it != moves.end(); ++it) {
    const std::string& key = it.key();
    bool found = key == "kind" || key == "A" || key == "B" || key == "start" || (kind.usesC && key == "C");
    for (const Setting& s : kind.settings) found = found || key == s.key;
    if (found) continue;
    // C reaches this line only for a kind that doesn't use it, so it gets its own reason instead
    // of the list of known fields.
    const std::string why = key == "C" ? " (it goes between A and B only)" : " (expected " + known + ")";
    faults.push_back(field + "." + PrintableText(key, 40) + ": unknown field of a " + kind.name + why);
  }
  for (const char* w : {"A", "B", "C"}) {
    if (std::string(w) == "C" && !kind.usesC) continue;
    if (!moves.contains(w)) {
      if (std::string(w) != "C")
        faults.push_back(field + "." + w + ": expected a waypoint [x, y] for the " + kind.name + ", found nothing");
    } else if (!IsPoint(moves[w])) {
      faults.push_back(field + "." + w + ": expected a waypoint [x, y] for the " + kind.name + ", found " + JsonExcerpt(moves[w]));
    } else if (std::fabs(moves[w][0].get<double>()) > SCREEN_HALF_WIDTH || std::fabs(moves[w][1].get<double>()) > SCREEN_HALF_HEIGHT) {
      faults.push_back(field + "." + w + ": expected a waypoint on the screen (x within ±3.6, y within ±6.4) for the " + kind.name +
                       ", found " + JsonExcerpt(moves[w]));
    }
  }
  // Settings are optional: only those present are checked.
  for (const Setting& s : kind.settings)
    if (moves.contains(s.key)) CheckValue(moves[s.key], field + "." + s.key, kind.name, s.value, faults);
  CheckStart(moves, field, kind, faults);
}

// Call only with moves that CheckBossMoves found no fault in. The enemy templates are registered
// with the body's scene before the builder fills in the shot names.
void AddBossMoves(cp::Object& body, const json& moves) {
  RegisterEnemyTemplates(body.scene());
  if (const MoveKind* kind = FindKind(moves["kind"].get<std::string>())) kind->build(body, moves);
}

std::vector<std::string> BossMoveKindNames() {
  std::vector<std::string> names;
  for (const MoveKind& k : MoveKinds()) names.emplace_back(k.name);
  return names;
}

}  // namespace content
