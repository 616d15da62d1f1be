#include "level/ScoreNumber.h"

#include <nlohmann/json.hpp>

#include "platform/debug/DebugHooks.h"
#include "platform/scene/Scene.h"

ScoreNumber* ScoreNumber::instance = nullptr;

void ScoreNumber::Awake() {
  instance = this;
  scene().debug().AddDumpSection("score", [this](nlohmann::json& dump) {
    dump["score"] = _number;
    dump["report"]["score"] = _number;
  }, &object());
}

void ScoreNumber::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ScoreNumber::SetNumber(int value) { _number = value; }
