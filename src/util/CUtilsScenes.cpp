// CUtils: loading scenes, with or without the fade through black.
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "shell/ScreenFader.h"
#include "util/CUtils.h"

// An index the scene lacks is logged and nothing loads, whichever way was asked for. When the fade
// is wanted but no ScreenFader exists, the scene still loads, directly and without it.
void CUtils::LoadScene(cp::Scene& scene, int sceneIndex, bool useScreenFader) {
  if (!scene.HasScene(sceneIndex)) {
    cp::log::Error("LoadScene: no scene with index {}", sceneIndex);
    return;
  }
  if (useScreenFader && ScreenFader::instance) {
    ScreenFader::instance->GotoScene(sceneIndex);
    return;
  }
  scene.LoadScene(sceneIndex);
}

void CUtils::ReloadScene(cp::Scene& scene, bool useScreenFader) { LoadScene(scene, scene.sceneIndex(), useScreenFader); }
