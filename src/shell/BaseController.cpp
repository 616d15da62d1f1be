#include "shell/BaseController.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "progress/CPlayerPrefs.h"
#include "shell/DonotDestroyOnLoad.h"
#include "util/CUtils.h"
#include "util/JobWorker.h"

void BaseController::Awake() {
  cp::Scene& s = scene();
  if (!DonotDestroyOnLoad::instance && !donotDestroyOnLoad.empty() && s.HasTemplate(donotDestroyOnLoad))
    s.Instantiate(donotDestroyOnLoad);
  // The engine's tweens move in the x-y plane already: there is no 3D mode to switch off.
  CPlayerPrefs::useRijndael(true);
  if (sceneName.empty()) sceneName = s.sceneName();
  numofEnterScene = CUtils::IncreaseNumofEnterScene(sceneName);
}

void BaseController::Start() {
  CPlayerPrefs::Save();
  if (JobWorker::instance) JobWorker::instance->onEnterScene.Raise(sceneName);
  if (Music::instance) Music::instance->Play(music);
}

void BaseController::OnApplicationPause(bool /*paused*/) {
  cp::log::Info("On Application Pause");
  CPlayerPrefs::Save();
}
