#pragma once
// The headless runner's input script: a JSON array of timed events. Pointer events are in world
// coordinates and travel the real input path through the main camera; the other events go to the
// system that registered a handler for them (see DebugHooks).
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace chainpop {

// A script that cannot be read or is malformed; the message names the file, the event and what
// was expected.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptEvent {
  enum class Kind { Down, Move, Up, Tap, Key, Hook };
  double t = 0.0;
  Kind kind = Kind::Down;
  cp::Vec2 point{0.0f};  // world x, y
  cp::Key key = cp::Key::Escape;
  std::string hook;       // hold, booster, click ...
  std::string valueJson;  // the hook's value, as JSON text
};

// Parses script text; `source` names it in errors.
std::vector<ScriptEvent> ParseScript(const std::string& text, const std::string& source);
std::vector<ScriptEvent> LoadScript(const std::string& path);

// Feeds a script's events to the engine at their times.
class ScriptInput : public cp::InputSource {
 public:
  explicit ScriptInput(std::vector<ScriptEvent> events) : events_(std::move(events)) {}
  void Sample(cp::Input& input, const cp::Scene& scene) override;
  bool finished() const { return next_ >= events_.size() && !releasePending_; }

 private:
  void Apply(const ScriptEvent& e, cp::Input& input, const cp::Scene& scene);
  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
  bool releasePending_ = false;
  std::set<std::string> reported_;
};

// World point to screen pixels through the scene's main camera (or the default camera).
cp::Vec2 WorldToScreen(const cp::Scene& scene, const cp::Vec2& world);

}  // namespace chainpop
