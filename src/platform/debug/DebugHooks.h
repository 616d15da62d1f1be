#pragma once
// What the headless runner reads from and sends to the game's systems, without knowing them:
// state dump sections that each system adds for itself, and handlers for the script events that
// belong to a system (holding balls, pressing boosters or buttons). Entries registered with an
// owner disappear with it.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Ref.h"

namespace cp {

class Object;

class DebugHooks {
 public:
  // Adds top-level fields to a dump line. A later section of the same name replaces the earlier.
  using DumpWriter = std::function<void(nlohmann::json& dump)>;
  void AddDumpSection(const std::string& name, DumpWriter writer, Object* owner = nullptr);
  void WriteDump(nlohmann::json& dump);

  // Handles the script event `name` with the event's value; returns false (with a message in
  // `error`) when the value is not what the handler expects.
  using ScriptHandler = std::function<bool(const nlohmann::json& value, std::string& error)>;
  void AddScriptHandler(const std::string& name, ScriptHandler handler, Object* owner = nullptr);
  // Whether a live handler exists for the event.
  bool HasScriptHandler(const std::string& name);
  // Runs the handler; false when there is none or it failed (`error` says which).
  bool RunScriptHandler(const std::string& name, const nlohmann::json& value, std::string& error);
  // Hears every script event handed to a handler, before it runs (a recording of the input).
  using ScriptObserver = std::function<void(const std::string& name, const nlohmann::json& value)>;
  void SetScriptObserver(ScriptObserver observer) { observer_ = std::move(observer); }

 private:
  template <typename F>
  struct Entry {
    std::string name;
    F fn;
    bool owned;
    Ref<Object> owner;
    bool live() const { return !owned || static_cast<bool>(owner); }
  };
  std::vector<Entry<DumpWriter>> sections_;
  std::vector<Entry<ScriptHandler>> handlers_;
  ScriptObserver observer_;
};

}  // namespace cp
