/*
 * Turns a JSON array of timed events into checked ScriptEvents, then plays them into the run's
 * input. LoadScript reads the file and ParseScript checks the whole text up front, throwing a
 * ScriptError that names the source and, for a faulty event, its index. ScriptInput then walks the
 * list with one forward index: each Sample applies the events that have come due by scene time.
 * Pointer events go through WorldToScreen, keys go straight to the input, and hook events go to
 * handlers registered on the scene's debug hooks.
 */
#include "chainpop/lib/Script.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Camera.h"
#include "util/JsonInput.h"
#include "util/TextFile.h"

namespace chainpop {

namespace {

using nlohmann::json;

// The index counts from zero, so a fault in the first event reads "event 0".
std::string Where(const std::string& source, std::size_t index) {
  return source + ": event " + std::to_string(index);
}

cp::Vec2 ReadPoint(const json& v, const std::string& where, const char* field) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    throw ScriptError(where + ": '" + field + "' must be [x, y] in world units");
  return {v[0].get<float>(), v[1].get<float>()};
}

// A name added here also needs its own branch in both chains in ParseScript; without one it is
// checked and described like "click", as a string naming a button.
const char* const HOOK_EVENTS[] = {"hold", "booster", "click", "background", "scroll", "waitNet"};

// The names a 'key' event takes (Back is Escape: the phone's back key).
const char* const KEY_NAMES = "Escape, Back, Enter, Space, Left, Right, Up or Down";

// Booster ids travel as an int.
bool IsBoosterId(const json& v) {
  // Unsigned values are tested first because reading a huge one as int64 would wrap:
  // 18446744073709551615 would become -1 and pass the range check below.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  if (!v.is_number_integer()) return false;
  const std::int64_t id = v.get<std::int64_t>();
  return id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max();
}

}  // namespace

// All or nothing: the first bad event throws and no list is returned. An empty array is valid and
// gives an empty list.
std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& source) {
  std::string reason;
  const std::optional<json> parsed = ParseJsonInput(text, reason);
  if (!parsed) throw ScriptError(source + ": " + reason + ": expected an array of events");
  const json& doc = *parsed;
  if (!doc.is_array()) throw ScriptError(source + ": expected a JSON array of events");
  std::vector<ScriptEvent> events;
  double last = 0.0;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const json& e = doc[i];
    const std::string where = Where(source, i);
    if (!e.is_object()) throw ScriptError(where + ": expected an object such as {\"t\": 1.0, \"tap\": [0, 0]}");
    if (!e.contains("t") || !e["t"].is_number() || e["t"].get<double>() < 0.0)
      throw ScriptError(where + ": 't' must be a time in seconds, 0 or more");
    ScriptEvent ev;
    ev.t = e["t"].get<double>();
    // Equal times are allowed and keep their file order: times 1, 1, 0.5 fail at event 2. Sample
    // depends on this order, since it stops at the first event that is not yet due.
    if (ev.t < last) throw ScriptError(where + ": events must be in time order ('t' " + std::to_string(ev.t) + " after " + std::to_string(last) + ")");
    last = ev.t;
    // Counts the keys other than "t". An event with both "down" and "up" reaches 2 and one with
    // only "t" stays at 0; both are refused after the loop.
    int actions = 0;
    for (auto it = e.begin(); it != e.end(); ++it) {
      const std::string& k = it.key();
      if (k == "t") continue;
      ++actions;
      if (k == "down" || k == "move" || k == "tap") {
        ev.kind = k == "down" ? ScriptEvent::Kind::Down : k == "move" ? ScriptEvent::Kind::Move : ScriptEvent::Kind::Tap;
        // The point stays in world units here; it becomes pixels only when the event is applied,
        // with the camera of that moment.
        ev.point = ReadPoint(*it, where, k.c_str());
      } else if (k == "up") {
        if (!it->is_boolean() || !it->get<bool>()) throw ScriptError(where + ": 'up' must be true");
        ev.kind = ScriptEvent::Kind::Up;
      } else if (k == "key") {
        // KeyFromName both tests the name and fills ev.key.
        if (!it->is_string() || !cp::KeyFromName(it->get<std::string>(), ev.key))
          throw ScriptError(where + ": 'key' must name a key (" + KEY_NAMES + "), found " + JsonExcerpt(*it));
        ev.kind = ScriptEvent::Kind::Key;
      } else if (std::find(std::begin(HOOK_EVENTS), std::end(HOOK_EVENTS), k) != std::end(HOOK_EVENTS)) {
        const bool ok = k == "hold"      ? it->is_array() && it->size() == 2 &&
                                               std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_string() || v.is_null(); })
                        : k == "booster" ? IsBoosterId(*it)
                        : k == "background" ? it->is_boolean()
                        : k == "scroll"  ? it->is_number()
                        : k == "waitNet" ? it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 60.0
                                         : it->is_string();
        if (!ok)
          throw ScriptError(where + ": '" + k + "' expects " +
                            (k == "hold"         ? "[current, next] ball type names"
                             : k == "booster"    ? "a booster id"
                             : k == "background" ? "true or false"
                             : k == "scroll"     ? "a distance in virtual pixels"
                             : k == "waitNet"    ? "seconds from 0 to 60"
                                                 : "a button name") +
                            ", found " + JsonExcerpt(*it));
        ev.kind = ScriptEvent::Kind::Hook;
        ev.hook = k;
        // Kept as JSON text and parsed again in Apply when the handler runs.
        ev.valueJson = it->dump();
      } else {
        throw ScriptError(where + ": unknown event '" + PrintableText(k, 40) +
                          "' (expected down, move, up, tap, key, hold, booster, click, background, scroll or waitNet)");
      }
    }
    if (actions != 1) throw ScriptError(where + ": expected exactly one event besides 't'");
    events.push_back(std::move(ev));
  }
  return events;
}

std::vector<ScriptEvent> LoadScript(const std::string& path) {
  std::string text, error;
  if (!ReadTextFile(path, "script file", text, error)) throw ScriptError(error);
  return ParseScript(text, path);
}

cp::Vec2 WorldToScreen(const cp::Scene& scene, const cp::Vec2& world) {
  if (const cp::Camera* camera = scene.mainCamera()) return camera->WorldToScreen({world.x, world.y, 0.0f});
  const cp::Input& in = scene.input();
  const float w = static_cast<float>(in.screenWidth()), h = static_cast<float>(in.screenHeight());
  // Without a camera, the default half width spans the screen and the half height follows its
  // aspect. On an 800 by 600 screen, world (0, 0) lands on (400, 300); y is flipped because pixels
  // count downwards.
  const float hw = cp::Camera::DEFAULT_HALF_WIDTH, hh = hw * h / w;
  return {(world.x / hw + 1.0f) * 0.5f * w, (1.0f - world.y / hh) * 0.5f * h};
}

void ScriptInput::Sample(cp::Input& input, const cp::Scene& scene) {
  // Ends the tap of an earlier Sample before new events apply, so the pointer stays down for one
  // frame and a press due now comes after the release.
  if (releasePending_) {
    input.PointerUp();
    releasePending_ = false;
  }
  // The small margin keeps an event from slipping a frame when the summed time falls just short of
  // its t.
  const double now = scene.time() + 1e-9;
  while (next_ < events_.size() && events_[next_].t <= now) Apply(events_[next_++], input, scene);
}

void ScriptInput::Apply(const ScriptEvent& e, cp::Input& input, const cp::Scene& scene) {
  switch (e.kind) {
    case ScriptEvent::Kind::Down: input.PointerDown(WorldToScreen(scene, e.point)); break;
    case ScriptEvent::Kind::Move: input.PointerMove(WorldToScreen(scene, e.point)); break;
    case ScriptEvent::Kind::Up: input.PointerUp(); break;
    case ScriptEvent::Kind::Tap:
      input.PointerDown(WorldToScreen(scene, e.point));
      releasePending_ = true;
      break;
    case ScriptEvent::Kind::Key: input.KeyDown(e.key); break;
    case ScriptEvent::Kind::Hook: {
      cp::DebugHooks& hooks = scene.debug();
      if (!hooks.HasScriptHandler(e.hook)) {
        // insert succeeds only the first time, so each unsupported hook name is logged once; the
        // event itself is used up.
        if (reported_.insert(e.hook).second)
          cp::log::Warn("script: '{}' events are not supported in this scene; ignored", e.hook);
        break;
      }
      std::string error;
      if (!hooks.RunScriptHandler(e.hook, nlohmann::json::parse(e.valueJson), error))
        cp::log::Warn("script: '{}' event at t={} failed: {}", e.hook, e.t, PrintableText(error));
      break;
    }
  }
}

}  // namespace chainpop
