/*
 * Keeps the level's score, with each change passing through SetNumber so that the stored number
 * and the shown text agree.
 */
#include "level/ScoreNumber.h"

#include <string>

#include <nlohmann/json.hpp>

#include "level/CProgress.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"

ScoreNumber* ScoreNumber::instance = nullptr;

void ScoreNumber::Awake() {
  instance = this;
  scene().debug().AddDumpSection("score", [this](nlohmann::json& dump) {
    dump["score"] = _number;
    dump["report"]["score"] = _number;
  }, &object());
}

void ScoreNumber::Start() { SetNumber(0); }

void ScoreNumber::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ScoreNumber::SetNumber(int value) {
  _number = value;
  if (text) text->text = std::to_string(value);
}

void ScoreNumber::AddScore(int value) {
  SetNumber(_number + value);
  // The bar advances from its own current value, not from the score, so calling SetNumber alone
  // leaves it unmoved.
  if (progress) progress->SetCurrent(progress->Current() + static_cast<float>(value));
}
