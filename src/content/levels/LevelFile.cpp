/*
 * Reads a level's JSON into a LevelFile, or explains what is wrong with it. ParseLevel creates one
 * Checker and passes it through the readers for waves, quad and paths; each bad value adds a fault
 * and leaves a default in its place, so reading goes on and one run reports as many faults as it
 * can. Only text that can't be parsed or a root that is no object ends it early. The level is
 * handed over only if no fault was recorded, so the defaults put in for bad values never reach a
 * caller.
 */
#include "content/levels/LevelFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

#include "chain/SphereController.h"
#include "content/levels/LevelMovers.h"
#include "content/levels/LevelObjects.h"
#include "shooter/BallShooter.h"
#include "util/JsonInput.h"
#include "util/TextFile.h"

namespace content {

using nlohmann::json;

namespace {

// What a value is, for "found …" in a fault.
std::string Describe(const json& v) { return JsonExcerpt(v); }

// Collects faults and reads single fields. The readers return the fallback for a missing field
// without a fault, and for a wrong one with a fault, so a caller can't tell the two apart from the
// value alone.
class Checker {
 public:
  explicit Checker(std::string file) : file_(std::move(file)) {}

  // An empty field leaves out its part: "a.json: speed: expected a number" becomes "a.json:
  // expected a number". Faults about the whole file use that, and so do messages that already
  // begin with their field.
  void Fault(const std::string& field, const std::string& message) {
    faults_.push_back(file_ + ": " + (field.empty() ? "" : field + ": ") + message);
  }
  void Expected(const std::string& field, const std::string& what, const json& found) {
    Fault(field, "expected " + what + ", found " + Describe(found));
  }

  // Reports the keys of `obj` that are not in `known`.
  void Keys(const json& obj, const std::string& field, std::initializer_list<const char*> known) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool found = false;
      std::string list;
      for (const char* k : known) {
        found = found || it.key() == k;
        list += (list.empty() ? "" : ", ") + std::string(k);
      }
      if (!found) Fault(Join(field, KeyName(it.key())), "unknown field (expected one of " + list + ")");
    }
  }

  // Top-level fields have no parent, so "speed" stays "speed", while "attacks[0]" and "delay" give
  // "attacks[0].delay".
  static std::string Join(const std::string& field, const std::string& key) {
    return field.empty() ? key : field + "." + key;
  }

  // A key from the file as a fault prints it: escaped, and short.
  static std::string KeyName(const std::string& key) { return PrintableText(key, 40); }

  // An integer field in [min, max]; the default when missing.
  int Int(const json& obj, const std::string& field, const char* key, int fallback, int min, int max,
          const std::string& what) {
    if (!obj.contains(key)) return fallback;
    const json& v = obj[key];
    const std::string name = Join(field, key);
    // A number written as 3.0 is refused too, because JSON numbers with a fraction part are stored
    // as floating point.
    if (!v.is_number_integer()) {
      Expected(name, "an integer", v);
      return fallback;
    }
    // The range is tested in the wider type before narrowing, so 4294967297 is refused rather than
    // wrapping to 1.
    const long long n = v.get<long long>();
    if (n < min || n > max) {
      Expected(name, what, v);
      return fallback;
    }
    return static_cast<int>(n);
  }

  // A number field in [min, max] (strictly above min when `aboveMin`).
  float Number(const json& obj, const std::string& field, const char* key, float fallback, double min, double max,
               bool aboveMin, const std::string& what) {
    if (!obj.contains(key)) return fallback;
    const json& v = obj[key];
    const std::string name = Join(field, key);
    if (!v.is_number()) {
      Expected(name, "a number", v);
      return fallback;
    }
    const double x = v.get<double>();
    // With a minimum of 0, `aboveMin` decides whether 0 itself passes: speed refuses it, a wave's
    // delay accepts it.
    if (x < min || x > max || (aboveMin && x <= min)) {
      Expected(name, what, v);
      return fallback;
    }
    return static_cast<float>(x);
  }

  // Gives an empty string both for a missing field and for one of the wrong type; only the second
  // is a fault.
  std::string String(const json& obj, const std::string& field, const char* key) {
    if (!obj.contains(key)) return {};
    const json& v = obj[key];
    if (!v.is_string()) {
      Expected(Join(field, key), "a string", v);
      return {};
    }
    return v.get<std::string>();
  }

  // [x, y] or [x, y, z], each within MAX_COORDINATE.
  bool Point(const json& v, const std::string& name, cp::Vec3& out) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) {
      Expected(name, "a point [x, y] or [x, y, z]", v);
      return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) {
        Expected(name, "a point of numbers [x, y] or [x, y, z]", v);
        return false;
      }
      // Written as a negated "within" so that a value that compares false with everything, NaN,
      // would be refused as well.
      if (!(std::fabs(v[i].get<double>()) <= MAX_COORDINATE)) {
        Expected(name, "a point within " + std::to_string(static_cast<int>(MAX_COORDINATE)) + " world units of the origin", v);
        return false;
      }
    }
    out = cp::Vec3(v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f);
    return true;
  }

  bool IsObject(const json& v, const std::string& name) {
    if (v.is_object()) return true;
    Expected(name, "an object", v);
    return false;
  }

  // Handed out as a reference so that ParseLevel can move the list away; the checker is not used
  // after that.
  std::vector<std::string>& faults() { return faults_; }

 private:
  // Put in front of every fault.
  std::string file_;
  // In the order the readers met them.
  std::vector<std::string> faults_;
};

// The upper limit for counts that only have a lower one. It is the largest int, so a value that
// passes Int always fits the result.
constexpr int BIG = std::numeric_limits<int>::max();

// A ball list holds at most MAX_WAVE_BALLS tokens, and the ice count of a token must be a digit
// 1–4 right after its first "i".
void CheckTokens(Checker& c, const std::string& list, const std::string& field) {
  // Too many tokens end the check at once, so an overlong list gives one fault and not one for
  // each bad token.
  const auto tokens = SphereController::SplitTokens(list);
  if (tokens.size() > static_cast<std::size_t>(MAX_WAVE_BALLS)) {
    c.Fault(field, "expected at most " + std::to_string(MAX_WAVE_BALLS) + " balls, found " +
                       std::to_string(tokens.size()));
    return;
  }
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const std::string& token = tokens[t];
    const std::size_t i = token.find('i');
    if (i == std::string::npos) continue;
    // The length test guards a token ending in "i". "2i3" passes; "2i", "i0" and "i5" are faults.
    const bool digit = i + 1 < token.size() && token[i + 1] >= '1' && token[i + 1] <= '4';
    if (!digit)
      c.Fault(field, "token " + std::to_string(t + 1) + " " + JsonExcerpt(token) +
                         ": expected an ice count 1 to 4 right after the \"i\"");
  }
}

// Fills `wave` field by field. If the value is no object, the wave keeps its defaults and the
// fault makes ParseLevel refuse the file.
void ReadWave(Checker& c, const json& v, const std::string& field, Attack& wave) {
  if (!c.IsObject(v, field)) return;
  c.Keys(v, field, {"listBalls", "ballFrom", "ballTo", "delay", "numHidden", "numBlack", "numGhost", "numStone"});
  wave.listBalls = c.String(v, field, "listBalls");
  // Missing counts are 0: a random wave of 0 is just its front ball, a listed wave ignores them.
  // No wave is longer than a path can hold.
  const std::string count = "a count from 0 to " + std::to_string(MAX_WAVE_BALLS);
  wave.ballFrom = c.Int(v, field, "ballFrom", 0, 0, MAX_WAVE_BALLS, count);
  wave.ballTo = c.Int(v, field, "ballTo", 0, 0, MAX_WAVE_BALLS, count);
  // Compared only when both are given: a missing ballTo reads as 0 and would make a ballFrom of 5
  // look too large.
  if (v.contains("ballFrom") && v.contains("ballTo") && wave.ballFrom > wave.ballTo)
    c.Fault(Checker::Join(field, "ballFrom"), "expected at most ballTo (" + std::to_string(wave.ballTo) + "), found " +
                                                  std::to_string(wave.ballFrom));
  wave.delay = c.Number(v, field, "delay", 0.0f, 0.0, 1e6, false, "seconds, 0 or more");
  wave.numHidden = c.Int(v, field, "numHidden", 0, 0, MAX_WAVE_BALLS, count);
  wave.numBlack = c.Int(v, field, "numBlack", 0, 0, MAX_WAVE_BALLS, count);
  wave.numGhost = c.Int(v, field, "numGhost", 0, 0, MAX_WAVE_BALLS, count);
  wave.numStone = c.Int(v, field, "numStone", 0, 0, MAX_WAVE_BALLS, count);
  if (!wave.listBalls.empty()) CheckTokens(c, wave.listBalls, Checker::Join(field, "listBalls"));
}

// Reads the placed objects in two passes: first each entry by itself, then the needs of one object
// for another. A faulty entry is still added unless it is no object at all, so the second pass can
// find it.
void ReadQuad(Checker& c, const json& v, LevelFile& level) {
  if (!c.IsObject(v, "quad")) return;
  level.hasQuad = true;
  c.Keys(v, "quad", {"backdrop", "objects"});
  level.backdrop = c.String(v, "quad", "backdrop");
  if (!v.contains("objects")) return;
  const json& list = v["objects"];
  if (!list.is_array()) {
    c.Expected("quad.objects", "a list of placed templates", list);
    return;
  }
  const auto& kinds = LevelObjectKinds();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string field = "quad.objects[" + std::to_string(i) + "]";
    const json& e = list[i];
    if (!c.IsObject(e, field)) continue;
    c.Keys(e, field, {"template", "position", "settings", "movers"});
    PlacedObject placed;
    if (!e.contains("template")) {
      c.Fault(field + ".template", "expected a template name, found nothing");
    } else if (!e["template"].is_string()) {
      c.Expected(field + ".template", "a template name (a string)", e["template"]);
    } else {
      placed.templateName = e["template"].get<std::string>();
      if (!kinds.count(placed.templateName)) {
        std::string names;
        for (const auto& [name, kind] : kinds) names += (names.empty() ? "" : ", ") + name;
        c.Fault(field + ".template", "expected a known template (" + names + "), found " + Describe(e["template"]));
      }
    }
    if (e.contains("position")) c.Point(e["position"], field + ".position", placed.position);
    // Always made, so users of a placed object get an empty object rather than null. The kind's
    // check runs on it as well, which is how a boss placed without settings is told that it needs
    // lives.
    auto settings = std::make_shared<json>(json::object());
    if (e.contains("settings")) {
      if (!e["settings"].is_object()) c.Expected(field + ".settings", "an object", e["settings"]);
      else *settings = e["settings"];
    }
    // An unknown template has been reported above and has no check to run. A known kind may have
    // none either, hence the test of `check`.
    auto kind = kinds.find(placed.templateName);
    if (kind != kinds.end() && kind->second.check) {
      std::vector<std::string> faults;
      kind->second.check(*settings, field + ".settings", faults);
      // The message already starts with the full field name that was passed to the check, so no
      // field is given here.
      for (const std::string& f : faults) c.Fault("", f);
    }
    placed.settings = std::move(settings);
    if (e.contains("movers")) {
      std::vector<std::string> faults;
      CheckMovers(e["movers"], field + ".movers", faults);
      for (const std::string& f : faults) c.Fault("", f);
      // Copied so that the placed object owns its list after the parsed file is gone. Without the
      // field the pointer stays null.
      placed.movers = std::make_shared<json>(e["movers"]);
    }
    level.objects.push_back(std::move(placed));
  }
  // Kinds that read a value from another placed object need that object on the level.
  for (std::size_t i = 0; i < level.objects.size(); ++i) {
    // Needs a pass of its own, because the needed object may stand later in the list than the one
    // that needs it.
    auto kind = kinds.find(level.objects[i].templateName);
    if (kind == kinds.end() || kind->second.needs.empty()) continue;
    const std::string& needed = kind->second.needs;
    const bool placed = std::any_of(level.objects.begin(), level.objects.end(),
                                    [&](const PlacedObject& o) { return o.templateName == needed; });
    if (!placed)
      c.Fault("quad.objects[" + std::to_string(i) + "].template",
              "a " + kind->first + " takes its pause from a " + needed + " on the same level; expected one, found none");
  }
}

void ReadPaths(Checker& c, const json& v, LevelFile& level) {
  if (!v.is_array()) {
    c.Expected("paths", "a list of paths", v);
    return;
  }
  // Extra paths are reported but still read, so faults inside them show up in the same run.
  if (v.size() > 2) c.Fault("paths", "expected at most 2 paths, found " + std::to_string(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::string field = "paths[" + std::to_string(i) + "]";
    const json& p = v[i];
    // Stays empty when the entry is faulty and is added all the same. That keeps path numbers
    // equal to those in the file and stops the numPaths comparison from reporting a path that is
    // there but bad.
    std::vector<cp::Vec3> nodes;
    if (c.IsObject(p, field)) {
      c.Keys(p, field, {"nodes"});
      if (!p.contains("nodes")) {
        c.Fault(field + ".nodes", "expected a list of at least 1 control point, found nothing");
      } else if (!p["nodes"].is_array()) {
        c.Expected(field + ".nodes", "a list of at least 1 control point", p["nodes"]);
      } else {
        const json& list = p["nodes"];
        if (list.empty()) c.Fault(field + ".nodes", "expected a list of at least 1 control point, found 0");
        // An overlong list is not read point by point, which avoids a flood of faults from one
        // path.
        if (list.size() > static_cast<std::size_t>(MAX_PATH_NODES))
          c.Fault(field + ".nodes", "expected at most " + std::to_string(MAX_PATH_NODES) + " control points, found " +
                                        std::to_string(list.size()));
        else
          for (std::size_t k = 0; k < list.size(); ++k) {
            cp::Vec3 point;
            if (c.Point(list[k], field + ".nodes[" + std::to_string(k) + "]", point)) nodes.push_back(point);
          }
      }
    }
    level.paths.push_back(std::move(nodes));
  }
}

}  // namespace

// One fault per line with no line break at the end; empty when there are none.
std::string LevelLoad::Message() const {
  std::string text;
  for (const auto& f : faults) text += (text.empty() ? "" : "\n") + f;
  return text;
}

std::string LevelFileName(int number) { return "Level_" + std::to_string(number) + ".json"; }

// An empty directory means the current one: number 7 gives "./Level_7.json".
std::string LevelFilePath(const std::string& dir, int number) {
  return (dir.empty() ? std::string(".") : dir) + "/" + LevelFileName(number);
}

// `fileName` is not opened; it only labels the faults and the level.
LevelLoad ParseLevel(const std::string& text, const std::string& fileName) {
  Checker c(fileName);
  LevelLoad result;
  std::string reason;
  std::optional<json> parsed = ParseJsonInput(text, reason);
  if (!parsed) {
    c.Fault("", reason);
    result.faults = std::move(c.faults());
    return result;
  }
  // Const, so looking up a key can't add it. Reading an absent key of a const object is undefined,
  // which is why each lookup here comes after a contains test.
  const json root = std::move(*parsed);
  if (!root.is_object()) {
    c.Expected("", "an object of level fields", root);
    result.faults = std::move(c.faults());
    return result;
  }
  LevelFile level;
  level.fileName = fileName;
  Attacks& a = level.attacks;
  // "$schema" is accepted so that editors can use it, but no value is read from it.
  c.Keys(root, "", {"$schema", "speed", "numPaths", "maxSameBalls", "sameBallCoef", "itemConfig", "colorball",
                    "attacks", "shooterType", "cannonPosition", "paths", "score", "quad"});
  // The current value of each field is passed as its fallback, so the defaults for missing fields
  // live in the structures and not here.
  a.speed = c.Number(root, "", "speed", a.speed, 0.0, 100.0, true, "a speed above 0 (world units per second)");
  a.numPaths = c.Int(root, "", "numPaths", a.numPaths, 1, 2, "1 or 2");
  a.maxSameBalls = c.Int(root, "", "maxSameBalls", a.maxSameBalls, 1, BIG, "a count of at least 1");
  a.sameBallCoef = c.Int(root, "", "sameBallCoef", a.sameBallCoef, 0, BIG, "a weight of 0 or more");
  if (root.contains("itemConfig") && c.IsObject(root["itemConfig"], "itemConfig")) {
    const json& ic = root["itemConfig"];
    c.Keys(ic, "itemConfig", {"maxItems", "randomCoef", "minExplodeBalls", "gapTime"});
    ItemConfig& items = a.itemConfig;
    items.maxItems = c.Int(ic, "itemConfig", "maxItems", items.maxItems, 0, BIG, "a count of 0 or more");
    items.randomCoef = c.Number(ic, "itemConfig", "randomCoef", items.randomCoef, 0.0, 100.0, false, "a percentage from 0 to 100");
    items.minExplodeBalls = c.Int(ic, "itemConfig", "minExplodeBalls", items.minExplodeBalls, 0, BIG, "a count of 0 or more");
    items.gapTime = c.Number(ic, "itemConfig", "gapTime", items.gapTime, 0.0, 1e6, false, "seconds, 0 or more");
  }
  a.colorball = c.Int(root, "", "colorball", a.colorball, 1, 6, "a number of colours from 1 to 6");
  if (root.contains("attacks")) {
    const json& waves = root["attacks"];
    if (!waves.is_array()) {
      c.Expected("attacks", "a list of waves", waves);
    } else {
      for (std::size_t i = 0; i < waves.size(); ++i) {
        Attack wave;
        ReadWave(c, waves[i], "attacks[" + std::to_string(i) + "]", wave);
        // Added even when faulty, so waves keep their places while the rest is read.
        a.attacks.push_back(wave);
      }
    }
  }
  if (root.contains("shooterType")) {
    const json& v = root["shooterType"];
    // A value that is not a string ends in the same fault as an unknown name.
    const std::string s = v.is_string() ? v.get<std::string>() : std::string();
    if (s == "Rotate") a.shooterType = BallShooter::Type::Rotate;
    else if (s == "Up") a.shooterType = BallShooter::Type::Up;
    else if (s == "Down") a.shooterType = BallShooter::Type::Down;
    else c.Expected("shooterType", "\"Rotate\", \"Up\" or \"Down\"", v);
  }
  if (root.contains("cannonPosition")) {
    // Read into a local first, so the default position survives a refused point.
    cp::Vec3 p;
    if (c.Point(root["cannonPosition"], "cannonPosition", p)) a.cannonPosition = p;
  }
  if (root.contains("paths")) ReadPaths(c, root["paths"], level);
  // Outside the test for "paths", so a file without that field is caught too: with numPaths 2 it
  // reads "expected at least numPaths (2) paths, found 0". More paths than numPaths, up to two,
  // are allowed.
  if (static_cast<int>(level.paths.size()) < a.numPaths)
    c.Fault("paths", "expected at least numPaths (" + std::to_string(a.numPaths) + ") paths, found " +
                         std::to_string(level.paths.size()));
  a.score = c.Int(root, "", "score", a.score, 1, BIG, "a score above 0");
  if (root.contains("quad")) ReadQuad(c, root["quad"], level);

  // The faults have to be moved before the test, which looks at the result's own list. A caller
  // gets either faults or a level, never both.
  result.faults = std::move(c.faults());
  if (result.faults.empty()) result.level = std::move(level);
  return result;
}

LevelLoad LoadLevelFile(const std::string& path) {
  std::string text, error;
  // A file that can't be read gives a result with this one fault and no level, in the same form as
  // a parse failure.
  if (!ReadTextFile(path, "level file", text, error)) {
    LevelLoad result;
    result.faults.push_back(error);
    return result;
  }
  // The path serves as the file name, so each fault begins with it.
  return ParseLevel(text, path);
}

LevelLoad LoadLevel(const std::string& dir, int number) { return LoadLevelFile(LevelFilePath(dir, number)); }

}  // namespace content
