#include "level/LevelState.h"

#include <nlohmann/json.hpp>

#include "bosses/BossManager.h"
#include "bosses/CounterBosses.h"
#include "bosses/HealthBars.h"
#include "chain/GameState.h"
#include "chain/Paths.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "economy/RewardedButton.h"
#include "enemies/HienBoss2Tay.h"
#include "enemies/MoveLaser.h"
#include "enemies/Obstacles.h"
#include "enemies/RubyIncrease.h"
#include "enemies/TimerCountdown.h"
#include "enemies/Timers.h"
#include "enemies/UltimateIceBoom.h"
#include "level/Guide.h"
#include "level/LevelDialogs.h"
#include "level/MainController.h"
#include "level/MonoUtils.h"
#include "level/ScoreNumber.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Scene.h"
#include "progress/GetCanonData.h"
#include "shooter/BallShooter.h"
#include "shooter/UIEvent.h"
#include "util/Timer.h"

namespace {

// A boss's health bar: its fill and the lives it shows.
template <typename Bar>
void ClearBar() {
  Bar::HealthBar = nullptr;
  Bar::hearth = 0.0f;
}

}  // namespace

void LevelState::Reset() {
  // The chains' shared values: the colour rule, the live colours, the level description, the
  // pause booster and the wave delays, and the counter a boss reads.
  SphereController::lastSphere = 0;
  SphereController::sameSpheres = 0;
  SphereController::ballColor = 5;
  SphereController::currentTypes.clear();
  SphereController::attacks = Attacks{};
  SphereController::endPausedTime = 0.0;
  SphereController::beginDelayTime = 0.0;
  SphereController::isPausing = false;
  SphereController::a = 0;
  Sphere::a = 0;
  Sphere::c = 0;
  GameState::Init();
  GameState::pauseGame = false;
  // Left at 1 by a level that offered a second chance, it would let the next level end at its
  // eighth ball even within the two seconds after its fifth.
  MainController::overnomore = 0;
  GetCanonData::i = 1;
  TimerNo::timeBar = {};
  TimerNo::hearth = 0.0f;
  Timer::behaviour = nullptr;
  ClearBar<HealthBoss>();
  ClearBar<HealthBoss2>();
  ClearBar<HearthBoss3>();
  ClearBar<HearthBoss4>();
  ClearBar<HearthBossDacBiet>();

  SphereController::instance = nullptr;
  SphereController::events = nullptr;
  MainController::instance = nullptr;
  Paths::instance = nullptr;
  MonoUtils::instance = nullptr;
  ChainRegistry::instance = nullptr;
  ScoreNumber::instance = nullptr;
  GuideController::instance = nullptr;
  VideoBack::instance = nullptr;
  RewardedButton::instance = nullptr;
  BallShooter::instance = nullptr;
  UIEvent::instance = nullptr;
  MoveLaser::instance = nullptr;
  HienBoss2Tay::instance = nullptr;
  ConChanHienRa::instance = nullptr;
  HienThiConChanKivoDiNgang::instance = nullptr;
  ConChanBossBan::instance = nullptr;
  RubyIncrease::instance = nullptr;
  TimerCountdown::instance = nullptr;
  UltimateIceBoom::instance = nullptr;
  UltiMate::instance = nullptr;
  BossManager::instance = nullptr;
  BossManager2::instance = nullptr;
  BossManager3::instance = nullptr;
  BossManager4::instance = nullptr;
  BossManagerDacBiet::instance = nullptr;
}

void LevelState::Write(nlohmann::json& out) {
  // The rest is in the chain's and the level controller's own sections.
  out = {{"SphereController", {{"a", SphereController::a}}},
         {"Sphere", {{"a", Sphere::a}, {"c", Sphere::c}}},
         {"GetCanonData", {{"i", GetCanonData::i}}},
         {"TimerNo", {{"hearth", TimerNo::hearth}}}};
}

void LevelState::RegisterDump(cp::Scene& scene, cp::Object& owner) {
  scene.debug().AddDumpSection("levelState", [](nlohmann::json& dump) { Write(dump["levelState"]); }, &owner);
}
