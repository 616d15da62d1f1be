/*
 * Keeps two lists of named callbacks, one filling a state dump and one answering script events. An
 * entry added with an owner counts only while that owner lives: event lookups skip dead entries,
 * and adding to a list or writing a dump erases them from the list concerned.
 */
#include "platform/debug/DebugHooks.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/scene/Object.h"

namespace cp {

void DebugHooks::AddDumpSection(const std::string& name, DumpWriter writer, Object* owner) {
  std::erase_if(sections_, [&](const auto& e) { return e.name == name || !e.live(); });
  // The flag records that an owner was given, since an empty reference alone cannot tell a dead
  // owner from none.
  sections_.push_back({name, std::move(writer), owner != nullptr, Ref<Object>(owner)});
}

void DebugHooks::WriteDump(nlohmann::json& dump) {
  std::erase_if(sections_, [](const auto& e) { return !e.live(); });
  for (std::size_t i = 0; i < sections_.size(); ++i) sections_[i].fn(dump);
}

void DebugHooks::AddScriptHandler(const std::string& name, ScriptHandler handler, Object* owner) {
  std::erase_if(handlers_, [&](const auto& e) { return e.name == name || !e.live(); });
  handlers_.push_back({name, std::move(handler), owner != nullptr, Ref<Object>(owner)});
}

bool DebugHooks::HasScriptHandler(const std::string& name) {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [&](const auto& e) { return e.name == name && e.live(); });
}

bool DebugHooks::RunScriptHandler(const std::string& name, const nlohmann::json& value, std::string& error) {
  for (auto& e : handlers_)
    if (e.name == name && e.live()) {
      auto fn = e.fn;  // a handler may register others
      if (observer_) observer_(name, value);
      return fn(value, error);
    }
  error = "no handler for '" + name + "'";
  return false;
}

}  // namespace cp
