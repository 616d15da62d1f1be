#include "shell/FirstSceneController.h"

#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "progress/CPlayerPrefs.h"
#include "shell/Dialog.h"
#include "shell/ScreenFader.h"
#include "util/CUtils.h"

FirstSceneController* FirstSceneController::instance = nullptr;

FirstSceneController::~FirstSceneController() {
  if (instance == this) instance = nullptr;
}

void FirstSceneController::Awake() {
  instance = this;
  // The engine steps a fixed 60 frames a second, in a window and headless alike.
  static_assert(TARGET_FRAME_RATE == cp::TICKS_PER_SECOND);
  CPlayerPrefs::useRijndael(true);
  CUtils::SetAndroidVersion("1.0.0");
  CUtils::SetIOSVersion("1.0");
  CUtils::SetWindowsPhoneVersion("1.0.0.0");
}

void FirstSceneController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void FirstSceneController::Update() {
  if (!scene().input().backPressed()) return;
  // On the way to another scene the question would only flash up and go with the scene.
  if (ScreenFader::instance && ScreenFader::instance->fadedOut()) return;
  DialogController* dialogs = DialogController::instance;
  // An open dialog takes the back key itself (it closes).
  if (!dialogs || dialogs->IsDialogShowing() || dialogs->BackKeyTaken()) return;
  dialogs->TakeBackKey();
  const bool promoted = getPromote && getPromote();
  dialogs->ShowDialog(promoted ? DialogType::PromoteQuit : DialogType::QuitGame, DialogShow::REPLACE_CURRENT);
}
