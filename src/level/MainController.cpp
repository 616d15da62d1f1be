#include "level/MainController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "chain/GameState.h"
#include "chain/SphereController.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shell/Sound.h"
#include "util/Timer.h"

MainController* MainController::instance = nullptr;
int MainController::overnomore = 0;

void MainController::Awake() { instance = this; }

void MainController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MainController::Start() {
  numPaths = attacks.numPaths;
  SphereController::attacks = attacks;
  if (!sphereControllersObject) sphereControllersObject = &scene().CreateObject("SphereControllers");
  sphereControllers.clear();
  for (int i = 0; i < numPaths; ++i) {
    auto& controller = sphereControllersObject->Add<SphereController>();
    controller.index = i;
    sphereControllers.push_back(&controller);
  }
  GameState::Init();
  GameState::pauseGame = false;
  RegisterDumps();
}

void MainController::OnCompletePath(int /*pathIndex*/) {
  ++numCompletePaths;
  if (numCompletePaths != numPaths) return;
  isWin = true;
  const double wait = std::max(0.0, completeTime - scene().time());
  Timer::Schedule(*this, wait, [this] { OnComplete(); });
}

void MainController::SetCompleteTime(double t) { completeTime = std::max(completeTime, t); }

void MainController::IncreaseFallingHole() {
  const int n = ++numBallFallHoles;
  if (n == 5 && !isWin) {
    OnPreComplete();
    Timer::Schedule(*this, 2.0, [] { overnomore = 1; });
    return;
  }
  if (overnomore == 1 && n == 8) {
    OnComplete();
    isWin = false;
    overnomore = 0;
  }
}

void MainController::OnPreComplete() {
  if (status == Status::Completed) return;
  // The second-chance offer comes with the dialogs; until then the level simply goes on.
  cp::log::Info("level {}: five balls in the holes", level);
}

void MainController::OnComplete() {
  if (status == Status::Completed) return;
  status = Status::Completed;
  result_ = isWin ? "won" : "lost";
  cp::log::Info("level {}: {}", level, isWin ? "won" : "lost");
  if (Sound::instance) Sound::instance->Play(isWin ? Sound::Others::Win : Sound::Others::Fail, 0.5f);
}

void MainController::GiveCompliment(const cp::Vec3& position, int amount) {
  ++numBonusCompliments;
  cp::log::Info("bonus {} at ({:.2f}, {:.2f})", amount, position.x, position.y);
}

void MainController::GiveCompliment(const std::vector<Sphere*>& /*explodedBalls*/) {
  // The combo counter and its bonuses come with the compliments.
}

void MainController::RegisterDumps() {
  scene().debug().AddDumpSection("level", [this](nlohmann::json& dump) {
    dump["level"] = {{"number", level},
                     {"status", Name(status)},
                     {"isWin", isWin},
                     {"numPaths", numPaths},
                     {"numCompletePaths", numCompletePaths},
                     {"numBallFallHoles", numBallFallHoles},
                     {"stars", numStars},
                     {"completeTime", completeTime},
                     {"numBonusCompliments", numBonusCompliments}};
    dump["level"]["result"] = result_;
    auto& report = dump["report"];
    report["level"] = level;
    report["result"] = result_;
    report["stars"] = numStars;
  }, &object());
}
