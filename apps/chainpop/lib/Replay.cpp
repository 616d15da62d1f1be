/*
 * Records a run's inputs frame by frame, stores them as JSON with the run's starting conditions,
 * and plays them back to check that the game ends in the same state. RecordingInput wraps another
 * input source and notes pointer, key and script actions under a frame count; ReplayPlayback
 * counts frames the same way and feeds the actions back. SaveReplay and LoadReplay carry the
 * record to and from disk. At the end the game state is written as text and hashed, and
 * ReplayMatches compares frame and hash with the recorded ones. Both sides must be sampled once
 * per frame, or the actions land on other frames.
 */
#include "chainpop/lib/Replay.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "chain/SphereController.h"
#include "content/levels/LevelFile.h"
#include "level/MainController.h"
#include "level/ScoreNumber.h"
#include "platform/debug/DebugHooks.h"
#include "platform/prefs/Preferences.h"
#include "util/JsonInput.h"
#include "util/TextFile.h"

namespace chainpop {

namespace {

using nlohmann::json;

// Indexed by the value of cp::Key. The assertion below checks only the number of names, so their
// order has to be kept by hand. The names must also be ones KeyFromName knows, because LoadReplay
// refuses others.
const char* const KEY_NAMES[] = {"Escape", "Enter", "Space", "Left", "Right", "Up", "Down"};
static_assert(std::size(KEY_NAMES) == static_cast<std::size_t>(cp::Key::Count));

// A coordinate as a whole number of ten-thousandths: the same text for the same float.
long long Fixed(float v) { return std::llround(static_cast<double>(v) * 1e4); }

}  // namespace

// Mixes in one byte at a time with 64-bit wraparound, so the order of the bytes matters too.
// Replay files store the result: changing a constant or a step would make existing recordings fail
// their check.
std::string HashText(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : bytes) {
    // The cast stops a byte above 0x7F from being sign-extended into the upper bits, which would
    // make the hash depend on whether char is signed.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // 16 hex digits and the closing zero; the padding keeps the length fixed.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// Writes what must be equal after a replay, as text, so that two states can also be compared by
// eye. Anything added or reordered here changes the hash and invalidates older recordings.
std::string StateText(cp::Engine& engine) {
  std::ostringstream s;
  MainController* main = MainController::instance;
  if (main) {
    std::vector<SphereController*> chains = main->sphereControllers;
    for (std::size_t i = 0; i < chains.size(); ++i) {
      // An empty slot is skipped but keeps its number, so the remaining paths are still named by
      // their index.
      if (!chains[i]) continue;
      s << "path " << i << ":";
      for (const Sphere* b : chains[i]->spheres) {
        // Goes through Fixed, so x = 1.5 is written as 15000 and no float formatting gets into the
        // hash.
        const cp::Vec3 p = b->position();
        s << ' ' << static_cast<int>(b->type) << '@' << Fixed(p.x) << ',' << Fixed(p.y) << ',' << Fixed(p.z);
      }
      s << '\n';
    }
    s << "status " << MainController::Name(main->status) << " win " << main->isWin << " holes "
      << main->numBallFallHoles << '\n';
  } else {
    s << "no level\n";
  }
  s << "score " << (ScoreNumber::instance ? ScoreNumber::instance->Number() : 0) << '\n';
  // The generator's state is included so that two runs with equal boards but different random
  // numbers still to come do not count as equal.
  s << "random " << engine.random().engine() << '\n';
  return s.str();
}

std::string StateHash(cp::Engine& engine) { return HashText(StateText(engine)); }

// The build type is part of the text, so a Debug recording played by a Release build of the same
// version gets the notice in ReplayMatches.
std::string BuildVersion() {
#ifdef NDEBUG
  return std::string(CHAINPOP_VERSION) + " Release";
#else
  return std::string(CHAINPOP_VERSION) + " Debug";
#endif
}

// Takes strings as the store holds them, without decrypting. Each value is wrapped in an object
// naming its kind, as in {"int": 3}, because a bare JSON number would not say whether it was an
// int or a float. Without a store the result is an empty object.
json SnapshotPrefs() {
  json out = json::object();
  const cp::Preferences* store = cp::Preferences::instance;
  if (!store) return out;
  for (const std::string& key : store->Keys()) {
    if (auto i = store->FindInt(key)) out[key] = {{"int", *i}};
    else if (auto f = store->FindFloat(key)) out[key] = {{"float", *f}};
    else if (const std::string* t = store->FindString(key)) out[key] = {{"string", *t}};
  }
  return out;
}

void RestorePrefs(const json& prefs) {
  cp::Preferences* store = cp::Preferences::instance;
  if (!store) return;
  // Everything goes first, so that keys missing from the snapshot do not leak into the replayed
  // run. An empty snapshot therefore leaves an empty store.
  store->DeleteAll();
  for (auto it = prefs.begin(); it != prefs.end(); ++it) {
    const json& v = *it;
    if (v.contains("int")) store->SetInt(it.key(), v["int"].get<int>());
    else if (v.contains("float")) store->SetFloat(it.key(), v["float"].get<float>());
    else if (v.contains("string")) store->SetString(it.key(), v["string"].get<std::string>());
  }
}

// Level 0, where none was chosen, takes the file of level 1. An unreadable file gives an empty
// text and no error; ReplayMatches skips its level check when the recorded hash is empty.
std::string LevelFileHash(const std::string& levelsDir, int level) {
  std::string text, error;
  if (!ReadTextFile(content::LevelFilePath(levelsDir, level > 0 ? level : 1), "level file", text, error)) return {};
  return HashText(text);
}

// Another build or level file only brings a notice, since the run may still come out equal. The
// verdict rests on the last frame and the state hash.
bool ReplayMatches(const Replay& replay, cp::Engine& engine, const std::string& hash, const std::string& levelHash,
                   const std::string& path) {
  if (replay.build != BuildVersion())
    std::fprintf(stderr, "chainpop: %s: recorded by %s, replayed by %s\n", path.c_str(), replay.build.c_str(),
                 BuildVersion().c_str());
  if (!replay.levelFileHash.empty() && replay.levelFileHash != levelHash)
    std::fprintf(stderr, "chainpop: %s: the level file is not the one the replay was recorded with\n", path.c_str());
  // Comes before the hash, because states taken at different frames would differ for that reason
  // alone.
  if (engine.clock().Now() != replay.lastFrame) {
    std::fprintf(stderr, "chainpop: %s: the run stopped at frame %lld, the recording at %lld\n", path.c_str(),
                 static_cast<long long>(engine.clock().Now()), static_cast<long long>(replay.lastFrame));
    return false;
  }
  if (hash == replay.hash) {
    std::fprintf(stderr, "chainpop: %s: replayed equal (state %s at frame %lld)\n", path.c_str(), hash.c_str(),
                 static_cast<long long>(replay.lastFrame));
    return true;
  }
  std::fprintf(stderr, "chainpop: %s: the state differs at frame %lld (hash %s, recorded %s)\n", path.c_str(),
               static_cast<long long>(replay.lastFrame), hash.c_str(), replay.hash.c_str());
  return false;
}

bool SaveReplay(const Replay& r, const std::string& path, std::string& error) {
  json inputs = json::array();
  for (const ReplayInput& in : r.inputs) {
    // Each kind stores only what it needs: a position for "down" and "move", a name for "key",
    // nothing more for "up". Any other kind is a script action and keeps its value. LoadReplay
    // reads by the same split, so the two must change together.
    json e = {{"frame", in.frame}, {"kind", in.kind}};
    if (in.kind == "down" || in.kind == "move") e["at"] = {in.x, in.y};
    else if (in.kind == "key") e["key"] = in.key;
    else if (in.kind != "up") e["value"] = in.value;
    inputs.push_back(std::move(e));
  }
  const json doc = {{"format", "chainpop replay"}, {"build", r.build},        {"seed", r.seed},
                    {"level", r.level},            {"scene", r.scene},        {"size", {r.width, r.height}},
                    {"levelFile", r.levelFileHash}, {"prefs", r.prefs},       {"lastFrame", r.lastFrame},
                    {"inputs", inputs},            {"hash", r.hash}};
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << doc.dump(1) << '\n';
  // Closing flushes the buffer, so a write error such as a full disk may show only now; the test
  // has to follow it. A file that could not be opened fails the same test.
  out.close();
  if (!out) {
    error = path + ": cannot write the replay";
    return false;
  }
  return true;
}

// Stops at the first problem found and puts the path and the field into `error`, such as
// "inputs[3].at". Types and ranges are tested before the values are converted.
std::optional<Replay> LoadReplay(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, "replay file", text, error)) return std::nullopt;
  std::string reason;
  const std::optional<json> parsed = ParseJsonInput(text, reason);
  if (!parsed || !parsed->is_object() || parsed->value("format", "") != "chainpop replay") {
    error = path + ": " + (parsed ? std::string("expected a chainpop replay (\"format\": \"chainpop replay\")") : reason);
    return std::nullopt;
  }
  const json& d = *parsed;
  Replay r;
  auto fail = [&](const std::string& field, const std::string& what) {
    error = path + ": " + field + ": expected " + what;
    return std::nullopt;
  };
  // The parser marks whole numbers without a minus sign as unsigned, so -1 and 1.5 are refused
  // while seeds above the signed 64-bit range still fit.
  if (!d.contains("seed") || !d["seed"].is_number_unsigned()) return fail("seed", "a whole number");
  r.seed = d["seed"].get<std::uint64_t>();
  // The range is tested as long long before narrowing to int: 4294967297 would otherwise typically
  // turn into level 1. 0 is allowed for a run without a chosen level. The upper bound is
  // LEVEL_COUNT from Options.h, written out here.
  if (!d.contains("level") || !d["level"].is_number_integer() || d["level"].get<long long>() < 0 ||
      d["level"].get<long long>() > 200)
    return fail("level", "a level number from 0 to 200");
  r.level = d["level"].get<int>();
  if (d.contains("scene") && d["scene"].is_string()) r.scene = d["scene"].get<std::string>();
  // A missing size becomes a JSON null, which fails the array test below. The expression yields a
  // temporary, and the reference keeps it alive. The bounds equal MIN_SIZE and MAX_SIZE.
  const json& size = d.contains("size") ? d["size"] : json();
  if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer() ||
      size[0].get<long long>() < 16 || size[1].get<long long>() < 16 || size[0].get<long long>() > 8192 ||
      size[1].get<long long>() > 8192)
    return fail("size", "[width, height] in pixels, 16 to 8192");
  r.width = size[0].get<int>();
  r.height = size[1].get<int>();
  if (!d.contains("lastFrame") || !d["lastFrame"].is_number_integer() || d["lastFrame"].get<long long>() < 0 ||
      d["lastFrame"].get<long long>() > 60ll * 1000000)
    return fail("lastFrame", "a frame number from 0 to 60000000");
  r.lastFrame = d["lastFrame"].get<std::int64_t>();
  if (!d.contains("hash") || !d["hash"].is_string()) return fail("hash", "the state hash (a string)");
  r.hash = d["hash"].get<std::string>();
  r.build = d.value("build", "");
  r.levelFileHash = d.value("levelFile", "");
  if (d.contains("prefs")) {
    if (!d["prefs"].is_object()) return fail("prefs", "an object of stored values");
    for (auto it = d["prefs"].begin(); it != d["prefs"].end(); ++it) {
      const json& v = *it;
      // Exactly one of the three forms SnapshotPrefs writes, because RestorePrefs converts without
      // checking again. An int of 2147483648 is refused, being one above the 32-bit range.
      const bool ok = v.is_object() && v.size() == 1 &&
                      ((v.contains("int") && v["int"].is_number_integer() && v["int"].get<long long>() >= INT32_MIN &&
                        v["int"].get<long long>() <= INT32_MAX) ||
                       (v.contains("float") && v["float"].is_number()) ||
                       (v.contains("string") && v["string"].is_string()));
      if (!ok) return fail("prefs." + PrintableText(it.key(), 40), "{\"int\": n}, {\"float\": x} or {\"string\": s}");
    }
    r.prefs = d["prefs"];
  }
  if (!d.contains("inputs") || !d["inputs"].is_array()) return fail("inputs", "a list of inputs");
  // Frames may repeat but not go back: 5, 5, 9 is accepted with a lastFrame of 9, while 5, 4 is
  // not. Playback walks the list once, so an earlier frame further down would be applied late.
  std::int64_t last = 0;
  for (std::size_t i = 0; i < d["inputs"].size(); ++i) {
    const json& e = d["inputs"][i];
    const std::string field = "inputs[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() || !e.contains("kind") ||
        !e["kind"].is_string())
      return fail(field, "{\"frame\": n, \"kind\": ...}");
    ReplayInput in;
    in.frame = e["frame"].get<std::int64_t>();
    if (in.frame < last || in.frame > r.lastFrame) return fail(field + ".frame", "frames in order, up to lastFrame");
    last = in.frame;
    in.kind = e["kind"].get<std::string>();
    if (in.kind == "down" || in.kind == "move") {
      const json& at = e.contains("at") ? e["at"] : json();
      if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number() ||
          !std::isfinite(at[0].get<double>()) || !std::isfinite(at[1].get<double>()))
        return fail(field + ".at", "[x, y] in screen pixels");
      in.x = at[0].get<float>();
      in.y = at[1].get<float>();
    } else if (in.kind == "key") {
      // Used only to test the name; the record keeps the text and playback looks the key up again.
      cp::Key k;
      if (!e.contains("key") || !e["key"].is_string() || !cp::KeyFromName(e["key"].get<std::string>(), k))
        return fail(field + ".key", "a key name");
      in.key = e["key"].get<std::string>();
    } else if (in.kind != "up") {
      // Any other kind passes as a script action, since its handlers belong to the scene and are
      // not known here. A missing value becomes null.
      in.value = e.contains("value") ? e["value"] : json();
    }
    r.inputs.push_back(std::move(in));
  }
  return r;
}

// The observer captures `this`, so the recorder must stay at its address, and its destructor
// removes the observer. The engine has to outlive it.
RecordingInput::RecordingInput(cp::Engine& engine, cp::InputSource* inner) : engine_(engine), inner_(inner) {
  engine_.scene().debug().SetScriptObserver([this](const std::string& name, const json& value) {
    ReplayInput in;
    in.frame = frame_;
    in.kind = name;
    in.value = value;
    inputs_.push_back(std::move(in));
  });
}

RecordingInput::~RecordingInput() { engine_.scene().debug().SetScriptObserver(nullptr); }

// The count goes up first, so script actions run by the inner source get this frame's number. The
// inner source then fills `input` before it is read; the other way round, its input would be
// missed. Without an inner source, whatever `input` already holds is recorded.
void RecordingInput::Sample(cp::Input& input, const cp::Scene& scene) {
  ++frame_;
  if (inner_) inner_->Sample(input, scene);
  auto add = [this](const char* kind, const cp::Vec2& p) {
    ReplayInput in;
    in.frame = frame_;
    in.kind = kind;
    in.x = p.x;
    in.y = p.y;
    inputs_.push_back(std::move(in));
  };
  const cp::Vec2 p = input.pointerPosition();
  // A press at (10, 20) gives "down", a still frame nothing, a shift to (12, 20) "move" and the
  // release "up". Moves without a held pointer are left out.
  if (input.pointerPressed()) add("down", p);
  else if (input.pointerHeld() && held_ && (p.x != position_.x || p.y != position_.y)) add("move", p);
  // A tap pressed and released within one frame has `held_` still false, hence the second test; it
  // gives "down" and then "up".
  if (input.pointerReleased() && (held_ || input.pointerPressed())) add("up", p);
  // Updated last, because the tests above need the values of the previous frame.
  held_ = input.pointerHeld();
  position_ = p;
  // Only presses are recorded; playback calls KeyDown for them and sends no release.
  for (std::size_t k = 0; k < std::size(KEY_NAMES); ++k)
    if (input.KeyPressed(static_cast<cp::Key>(k))) {
      ReplayInput in;
      in.frame = frame_;
      in.kind = "key";
      in.key = KEY_NAMES[k];
      inputs_.push_back(std::move(in));
    }
}

void ReplayPlayback::Sample(cp::Input& input, const cp::Scene& scene) {
  ++frame_;
  // `<=` and not `==`: an entry whose frame has already passed is applied now and does not block
  // those behind it. Several entries of one frame run in recorded order.
  while (next_ < replay_.inputs.size() && replay_.inputs[next_].frame <= frame_) {
    const ReplayInput& in = replay_.inputs[next_++];
    if (in.kind == "down") {
      input.PointerDown({in.x, in.y});
    } else if (in.kind == "move") {
      input.PointerMove({in.x, in.y});
    } else if (in.kind == "up") {
      input.PointerUp();
    } else if (in.kind == "key") {
      cp::Key k;
      if (cp::KeyFromName(in.key, k)) input.KeyDown(k);
    } else {
      std::string error;
      cp::DebugHooks& hooks = scene.debug();
      // An action without a handler in this scene is passed over, and a handler's error is not
      // reported; an effect on the outcome would have to show in the final state hash.
      if (hooks.HasScriptHandler(in.kind)) hooks.RunScriptHandler(in.kind, in.value, error);
    }
  }
}

}  // namespace chainpop
