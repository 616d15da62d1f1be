/*
 * Turns a key press or a button click into a CUtils::LoadScene call with the component's own index
 * and fader flag.
 */
#include "shell/GotoScene.h"

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Controls.h"
#include "shell/Dialog.h"
#include "util/CUtils.h"

namespace {

void ListenToButton(cp::Behaviour& b, std::function<void()> fn) {
  // An object without a Button gets no listener, and no error is raised.
  if (auto* button = b.object().Get<cp::ui::Button>()) button->AddListener(std::move(fn));
}

}  // namespace

void GotoScene::Update() {
  if (!useKeyCode || !scene().input().KeyPressed(keyCode)) return;
  DialogController* dialogs = DialogController::instance;
  if (dialogs && (dialogs->IsDialogShowing() || dialogs->BackKeyTaken())) return;
  // Marks Escape as used before loading, so another handler that checks BackKeyTaken does not
  // answer the same press.
  if (dialogs && keyCode == cp::Key::Escape) dialogs->TakeBackKey();
  LoadScene();
}

void GotoScene::LoadScene() { CUtils::LoadScene(scene(), sceneIndex, useScreenFader); }

void ButtonGotoScene::Start() {
  ListenToButton(*this, [this] { LoadScene(); });
}

void ButtonPlay::Start() {
  ListenToButton(*this, [this] { OnClick(); });
}

void ButtonPlay::OnClick() { CUtils::LoadScene(scene(), gotoIndex, useScreenFader); }
