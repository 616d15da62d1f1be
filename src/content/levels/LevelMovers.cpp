/*
 * Checks and applies the list of movers a placed object carries. CheckMovers walks the JSON and
 * gathers faults as text, with MoverFields testing the fields of one entry; AttachMovers reads the
 * same entries again and adds the matching component to the object. The second pass reads required
 * keys without testing for them, so a list must pass the first pass before it is attached. The
 * name tables serve both passes, and an InstantiateObject entry goes through LevelObjectKinds to
 * check, and later build, the object it copies.
 */
#include "content/levels/LevelMovers.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/levels/LevelObjects.h"
#include "enemies/Movers.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "util/JsonInput.h"
#include "util/TextFile.h"

namespace content {

using nlohmann::json;

namespace {

// Feeds the fault messages only. The kind is picked by the if chains in CheckOne and AttachOne, so
// a new kind needs a name here and a branch in both; without the AttachOne branch it would pass
// the check and add nothing.
const char* const KINDS[] = {"MovingEme", "MoveOnPath",       "MoveOnLine", "MoveOnCircle", "InstantiateObject",
                             "CRotate",   "CsRotate",         "DontRotate", "LimitPosition", "DestroyAfterTime"};

// Name accepts exactly these spellings, case included, and Lookup turns them into the enum, so one
// new row extends both the check and the reading.
const std::pair<const char*, cp::Ease> EASES[] = {
    {"linear", cp::Ease::Linear},         {"easeInSine", cp::Ease::InSine},       {"easeOutSine", cp::Ease::OutSine},
    {"easeInOutSine", cp::Ease::InOutSine}, {"easeInQuad", cp::Ease::InQuad},     {"easeOutQuad", cp::Ease::OutQuad},
    {"easeInOutQuad", cp::Ease::InOutQuad}, {"easeInCubic", cp::Ease::InCubic},   {"easeOutCubic", cp::Ease::OutCubic},
    {"easeInOutCubic", cp::Ease::InOutCubic}, {"easeInBack", cp::Ease::InBack},   {"easeOutBack", cp::Ease::OutBack},
    {"easeOutBounce", cp::Ease::OutBounce},
};

const std::pair<const char*, TweenArgs::LoopType> LOOPS[] = {
    {"none", TweenArgs::LoopType::none}, {"loop", TweenArgs::LoopType::loop}, {"pingPong", TweenArgs::LoopType::pingPong}};

// The two overloads let NameList print a plain list of names as well as a table of names and
// values.
std::string Entry(const char* name) { return name; }
template <typename T>
std::string Entry(const std::pair<const char*, T>& e) {
  return e.first;
}

// Joins the names for a message; LOOPS gives "none, loop, pingPong". The separator is left out
// while the list is still empty.
template <typename T, std::size_t N>
std::string NameList(const T (&table)[N]) {
  std::string list;
  for (const auto& e : table) list += (list.empty() ? "" : ", ") + Entry(e);
  return list;
}

// One mover entry's fields against what its kind knows.
class MoverFields {
 public:
  // Keeps references to the entry and the fault list, so an instance must not outlive either; the
  // field path is its own copy.
  MoverFields(const json& m, std::string field, std::vector<std::string>& faults) : m_(m), field_(std::move(field)), faults_(faults) {}

  // Reports each key that is neither "kind" nor listed, so a misspelt optional field becomes a
  // fault and not a silent default. The message reads kind as a string, which CheckOne has made
  // sure of by then.
  void Known(std::initializer_list<const char*> known) {
    std::string list = "kind";
    for (const char* k : known) list += ", " + std::string(k);
    for (auto it = m_.begin(); it != m_.end(); ++it) {
      bool found = it.key() == "kind";
      for (const char* k : known) found = found || it.key() == k;
      if (!found) Fault(PrintableText(it.key(), 40), "unknown field of a " + m_["kind"].get<std::string>() + " (expected " + list + ")");
    }
  }
  // Both bounds are inclusive, and a missing key is a fault only when required. The type is tested
  // first because get<double> throws on a string; isfinite is needed for NaN, which makes both
  // comparisons false.
  void Number(const char* key, double min, double max, const char* what, bool required = false) {
    if (!m_.contains(key)) {
      if (required) Fault(key, std::string("expected ") + what + ", found nothing");
      return;
    }
    const json& v = m_[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min || v.get<double>() > max)
      Fault(key, std::string("expected ") + what + ", found " + JsonExcerpt(v));
  }
  void Flag(const char* key) {
    if (m_.contains(key) && !m_[key].is_boolean()) Fault(key, "expected true or false, found " + JsonExcerpt(m_[key]));
  }
  // Takes 2 or 3 coordinates and stops at the first bad one. The fault shows `name`, so Points can
  // pass "paths[3]" where a single point passes its key.
  void Point(const char* key, const json& v, const std::string& name) {
    bool ok = v.is_array() && v.size() >= 2 && v.size() <= 3;
    for (std::size_t i = 0; ok && i < v.size(); ++i)
      ok = v[i].is_number() && std::fabs(v[i].get<double>()) <= 1000.0;
    if (!ok) Fault(name, "expected a point [x, y] or [x, y, z] within 1000 world units of the origin, found " + JsonExcerpt(v));
    (void)key;
  }
  // Unlike Number, a point is required unless the caller says otherwise.
  void Point(const char* key, bool required = true) {
    if (!m_.contains(key)) {
      if (required) Fault(key, "expected a point [x, y] or [x, y, z], found nothing");
      return;
    }
    Point(key, m_[key], key);
  }
  void Points(const char* key) {
    if (!m_.contains(key) || !m_[key].is_array() || m_[key].empty()) {
      Fault(key, "expected a list of at least 1 point, found " + (m_.contains(key) ? JsonExcerpt(m_[key]) : std::string("nothing")));
      return;
    }
    // An overlong list gets one fault and its points are not looked at, so 1001 bad points give
    // one message and not 1001.
    if (m_[key].size() > 1000) Fault(key, "expected at most 1000 points, found " + std::to_string(m_[key].size()));
    else
      for (std::size_t i = 0; i < m_[key].size(); ++i) Point(key, m_[key][i], std::string(key) + "[" + std::to_string(i) + "]");
  }
  // A value that is not a string leaves `found` false and gets the same fault as an unknown name.
  // A missing key passes, because Lookup then uses its fallback.
  template <typename T, std::size_t N>
  void Name(const char* key, const T (&table)[N]) {
    if (!m_.contains(key)) return;
    const json& v = m_[key];
    bool found = false;
    if (v.is_string())
      for (const auto& e : table) found = found || v.get<std::string>() == e.first;
    if (!found) Fault(key, "expected one of " + NameList(table) + ", found " + JsonExcerpt(v));
  }
  // With the field "movers[2]" and the key "speed" the fault starts "movers[2].speed: ".
  void Fault(const std::string& key, const std::string& message) { faults_.push_back(field_ + "." + key + ": " + message); }

 private:
  const json& m_;
  std::string field_;
  std::vector<std::string>& faults_;
};

// Limit for speeds in world units. MoveOnCircle and CRotate turn, so they have their own ranges,
// which also allow negative speeds.
constexpr double MAX_SPEED = 1e4;

// The lower bound of 1e-6 shuts out 0 and negative speeds. MoveOnLine does not list loopType among
// its known fields, so Known reports it there whatever its value.
void CheckTween(MoverFields& f) {
  f.Number("speed", 1e-6, MAX_SPEED, "a speed above 0 (world units per second)");
  f.Name("loopType", LOOPS);
  f.Name("easeType", EASES);
}

// Goes from shape to kind to fields. The two early returns are needed because everything after
// them looks up keys in an object and reads kind as a string.
void CheckOne(const json& m, const std::string& field, std::vector<std::string>& faults) {
  if (!m.is_object()) {
    faults.push_back(field + ": expected a mover {\"kind\": name, ...}, found " + JsonExcerpt(m));
    return;
  }
  if (!m.contains("kind") || !m["kind"].is_string()) {
    faults.push_back(field + ".kind: expected one of " + NameList(KINDS) + ", found " +
                     (m.contains("kind") ? JsonExcerpt(m["kind"]) : std::string("nothing")));
    return;
  }
  const std::string kind = m["kind"].get<std::string>();
  MoverFields f(m, field, faults);
  if (kind == "MovingEme") {
    f.Known({"pos1", "pos2", "pos3", "speed", "startPos", "haidiem", "Flix_Pos2"});
    f.Point("pos1");
    f.Point("pos2");
    // pos3 may be left out only when haidiem is the boolean true; a number such as 1 does not
    // compare equal to true.
    if (!(m.contains("haidiem") && m["haidiem"] == true)) f.Point("pos3");
    f.Point("startPos", false);
    f.Number("speed", 0.0, MAX_SPEED, "a speed of 0 or more (world units per second)");
    f.Flag("haidiem");
    f.Flag("Flix_Pos2");
  } else if (kind == "MoveOnPath") {
    f.Known({"paths", "speed", "loopType", "easeType"});
    f.Points("paths");
    CheckTween(f);
  } else if (kind == "MoveOnLine") {
    f.Known({"pointA", "pointB", "speed", "easeType"});
    f.Point("pointA");
    f.Point("pointB");
    CheckTween(f);
  } else if (kind == "MoveOnCircle") {
    f.Known({"center", "radius", "speed", "currentAngle"});
    f.Point("center");
    f.Number("radius", 0.0, 1000.0, "a radius from 0 to 1000 world units");
    f.Number("speed", -1e3, 1e3, "an angular speed from -1000 to 1000 radians per second");
    f.Number("currentAngle", -1e6, 1e6, "an angle in radians");
  } else if (kind == "InstantiateObject") {
    f.Known({"gameObj", "isChild", "delayTime", "repeat", "infinity", "numRepeat", "gapTime"});
    // The nested object is held to the same registry as objects placed directly, so any kind
    // listed there can be copied. The count test below also makes the later kinds.at call unable
    // to throw.
    const auto& kinds = LevelObjectKinds();
    const json* obj = m.contains("gameObj") ? &m["gameObj"] : nullptr;
    if (!obj || !obj->is_object() || !obj->contains("template") || !(*obj)["template"].is_string() ||
        !kinds.count((*obj)["template"].get<std::string>())) {
      f.Fault("gameObj", "expected {\"template\": a placeable template, \"settings\": {...}}, found " +
                             (obj ? JsonExcerpt(*obj) : std::string("nothing")));
    } else {
      for (auto it = obj->begin(); it != obj->end(); ++it)
        if (it.key() != "template" && it.key() != "settings")
          f.Fault("gameObj." + PrintableText(it.key(), 40), "unknown field (expected template or settings)");
      // Missing settings count as an empty object, so the kind's own check still runs and reports
      // the fields it requires.
      const json settings = obj->contains("settings") ? (*obj)["settings"] : json::object();
      if (!settings.is_object()) f.Fault("gameObj.settings", "expected an object, found " + JsonExcerpt(settings));
      else if (const auto& k = kinds.at((*obj)["template"].get<std::string>()); k.check)
        k.check(settings, field + ".gameObj.settings", faults);
    }
    f.Flag("isChild");
    f.Flag("repeat");
    f.Flag("infinity");
    f.Number("delayTime", 0.0, 1e5, "seconds, 0 or more");
    f.Number("gapTime", 0.0, 1e5, "seconds, 0 or more");
    f.Number("numRepeat", 0.0, 1e4, "a whole count from 0 to 10000");
    // Number lets fractions through, so 2.5 is caught here. A value written 3.0 is refused as
    // well, because the parser stores it as a floating-point number.
    if (m.contains("numRepeat") && m["numRepeat"].is_number() && !m["numRepeat"].is_number_integer())
      f.Fault("numRepeat", "expected a whole count from 0 to 10000, found " + JsonExcerpt(m["numRepeat"]));
  } else if (kind == "CRotate") {
    f.Known({"speed"});
    f.Number("speed", -1e5, 1e5, "a turning speed in degrees per second", true);
  } else if (kind == "CsRotate" || kind == "DontRotate") {
    f.Known({});
  } else if (kind == "LimitPosition") {
    f.Known({"minXAndY", "maxXAndY"});
    f.Point("minXAndY");
    f.Point("maxXAndY");
  } else if (kind == "DestroyAfterTime") {
    f.Known({"time"});
    f.Number("time", 0.0, 1e5, "seconds, 0 or more", true);
  } else {
    f.Fault("kind", "expected one of " + NameList(KINDS) + ", found " + JsonExcerpt(m["kind"]));
  }
}

// Needs at least two numbers, which Point has checked. A missing z becomes 0, so [3, 4] reads as
// (3, 4, 0).
cp::Vec3 ReadPoint(const json& v) {
  return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
}

// Callers pass the component's current value as the fallback, so a missing key keeps the
// component's default and T follows the type of that field. get throws on a value of the wrong
// type.
template <typename T>
T Get(const json& m, const char* key, T fallback) {
  return m.contains(key) ? m[key].get<T>() : fallback;
}

template <typename Table, typename T>
T Lookup(const json& m, const char* key, const Table& table, T fallback) {
  if (!m.contains(key)) return fallback;
  for (const auto& e : table)
    if (m[key].get<std::string>() == e.first) return e.second;
  return fallback;
}

// Starts from the defaults of TweenArgs and replaces just the fields the entry gives.
TweenArgs ReadTween(const json& m) {
  TweenArgs args;
  args.speed = Get(m, "speed", args.speed);
  args.loopType = Lookup(m, "loopType", LOOPS, args.loopType);
  args.easeType = Lookup(m, "easeType", EASES, args.easeType);
  return args;
}

// A template for the copies an object creator makes, registered once per scene and entry.
std::string CreatorTemplate(cp::Object& o, const json& gameObj) {
  // The object's id is part of the name, so two objects that share a name still get separate
  // templates.
  const std::string name = "Creator/" + o.name() + "/" + std::to_string(o.id());
  const std::string kindName = gameObj["template"].get<std::string>();
  // The builder runs after this call has returned, so it shares ownership of a copy of the
  // settings and does not point into the level's JSON.
  auto settings = std::make_shared<json>(gameObj.contains("settings") ? gameObj["settings"] : json::object());
  // The kind is looked up when the builder runs. One that is not found or has no build function
  // leaves an object with just its name.
  o.scene().RegisterTemplate(name, [kindName, settings](cp::Object& root) {
    root.SetName(kindName);
    const auto& kinds = LevelObjectKinds();
    if (auto k = kinds.find(kindName); k != kinds.end() && k->second.build) k->second.build(root, *settings);
  });
  return name;
}

// Expects an entry that passed CheckOne: indexing a const json with a missing key is undefined,
// and required keys are read directly.
void AttachOne(cp::Object& o, const json& m) {
  const std::string kind = m["kind"].get<std::string>();
  if (kind == "MovingEme") {
    auto& w = o.Add<MovingEme>();
    w.pos1 = ReadPoint(m["pos1"]);
    w.pos2 = ReadPoint(m["pos2"]);
    if (m.contains("pos3")) w.pos3 = ReadPoint(m["pos3"]);
    // Without a startPos the mover begins at pos1.
    w.startPos = m.contains("startPos") ? ReadPoint(m["startPos"]) : w.pos1;
    w.speed = Get(m, "speed", w.speed);
    w.haidiem = Get(m, "haidiem", w.haidiem);
    w.Flix_Pos2 = Get(m, "Flix_Pos2", w.Flix_Pos2);
  } else if (kind == "MoveOnPath") {
    auto& p = o.Add<MoveOnPath>();
    for (const json& point : m["paths"]) p.paths.push_back(ReadPoint(point));
    p.tweenArgs = ReadTween(m);
  } else if (kind == "MoveOnLine") {
    auto& l = o.Add<MoveOnLine>();
    l.pointA = ReadPoint(m["pointA"]);
    l.pointB = ReadPoint(m["pointB"]);
    l.tweenArgs = ReadTween(m);
  } else if (kind == "MoveOnCircle") {
    auto& c = o.Add<MoveOnCircle>();
    c.center = ReadPoint(m["center"]);
    c.radius = Get(m, "radius", c.radius);
    c.speed = Get(m, "speed", c.speed);
    c.currentAngle = Get(m, "currentAngle", c.currentAngle);
  } else if (kind == "InstantiateObject") {
    auto& c = o.Add<InstantiateObject>();
    c.gameObj = CreatorTemplate(o, m["gameObj"]);
    c.isChild = Get(m, "isChild", c.isChild);
    c.delayTime = Get(m, "delayTime", c.delayTime);
    c.repeat = Get(m, "repeat", c.repeat);
    c.infinity = Get(m, "infinity", c.infinity);
    c.numRepeat = Get(m, "numRepeat", c.numRepeat);
    c.gapTime = Get(m, "gapTime", c.gapTime);
  } else if (kind == "CRotate") {
    o.Add<CRotate>().speed = m["speed"].get<float>();
  } else if (kind == "CsRotate") {
    o.Add<CsRotate>();
  } else if (kind == "DontRotate") {
    o.Add<DontRotate>();
  } else if (kind == "LimitPosition") {
    auto& l = o.Add<LimitPosition>();
    // The limits are flat; a z given in either point is read and then dropped.
    const cp::Vec3 lo = ReadPoint(m["minXAndY"]), hi = ReadPoint(m["maxXAndY"]);
    l.minXAndY = {lo.x, lo.y};
    l.maxXAndY = {hi.x, hi.y};
  } else if (kind == "DestroyAfterTime") {
    o.Add<DestroyAfterTime>().time = m["time"].get<float>();
  }
}

}  // namespace

// Goes on after a bad entry, so one pass reports the faults of the whole list, each under its
// index, as in "movers[0]".
void CheckMovers(const json& list, const std::string& field, std::vector<std::string>& faults) {
  if (!list.is_array()) {
    faults.push_back(field + ": expected a list of movers, found " + JsonExcerpt(list));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) CheckOne(list[i], field + "[" + std::to_string(i) + "]", faults);
}

// Adds components in list order. A value that is not a list adds nothing, and entries without a
// string kind are skipped.
void AttachMovers(cp::Object& object, const json& list) {
  if (!list.is_array()) return;
  for (const json& m : list)
    if (m.is_object() && m.contains("kind") && m["kind"].is_string()) AttachOne(object, m);
}

}  // namespace content
