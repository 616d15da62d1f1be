#include "shell/BaseController.h"

#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "progress/CPlayerPrefs.h"
#include "shell/DonotDestroyOnLoad.h"

namespace {

// Reads the scene's counter, stores it plus one and returns the new count.
int IncreaseNumofEnterScene(const std::string& name) {
  const std::string key = BaseController::ENTER_KEY_PREFIX + name;
  const int count = CPlayerPrefs::GetInt(key, 0) + 1;
  CPlayerPrefs::SetInt(key, count);
  return count;
}

// The enter-scene event of the service hub; nothing in the game listens to it yet.
void RaiseEnterScene(const std::string& name) { cp::log::Info("enter scene {}", name); }

}  // namespace

void BaseController::Awake() {
  cp::Scene& s = scene();
  if (!DonotDestroyOnLoad::instance && !donotDestroyOnLoad.empty() && s.HasTemplate(donotDestroyOnLoad))
    s.Instantiate(donotDestroyOnLoad);
  // The engine's tweens move in the x-y plane already: there is no 3D mode to switch off.
  CPlayerPrefs::useRijndael(true);
  if (sceneName.empty()) sceneName = s.sceneName();
  numofEnterScene = IncreaseNumofEnterScene(sceneName);
}

void BaseController::Start() {
  CPlayerPrefs::Save();
  RaiseEnterScene(sceneName);
  if (Music::instance) Music::instance->Play(music);
}

void BaseController::OnApplicationPause(bool /*paused*/) {
  cp::log::Info("On Application Pause");
  CPlayerPrefs::Save();
}
