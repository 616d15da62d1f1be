/*
 * Adds one promoted game to the quit question. Start takes its own copy of a random offer and
 * fills in the picture and caption, and OnInstallClick uses that copy to open the store and record
 * the click that a later reward depends on. With no offer it remains a plain yes/no dialog.
 */
#include "economy/PromoteQuitDialog.h"

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/CPlayerPrefs.h"
#include "shell/ShellAudio.h"
#include "util/CUtils.h"

void PromoteQuitDialog::Start() {
  YesNoDialog::Start();
  // Whatever is still pending is saved before the app goes.
  onYesClick = [this] {
    CPlayerPrefs::Save();
    scene().RequestQuit();
  };
  if (PromoteController::instance) promote = PromoteController::instance->GetPromote(PromoteType::QuitDialog);
  // Stays hidden until the picture has loaded.
  if (feature) feature->object().SetActive(false);
  if (installBtn) installBtn->SetActive(promote.has_value());
  if (messageBackground) messageBackground->SetActive(false);
  if (!promote) return;
  if (feature) {
    const int width = promote->featureWidth, height = promote->featureHeight;
    StartRoutine(CUtils::LoadPicture(
        promote->featureUrl,
        [this, width, height](std::shared_ptr<const cp::Image> picture) {
          // A size of 0 in the entry falls back to the picture's own side: 0 by 200 with a 512 by
          // 256 picture gives 512 by 200.
          feature->sprite = CUtils::CreateSprite(picture, width > 0 ? width : picture->width(),
                                                 height > 0 ? height : picture->height());
          feature->preserveAspect = true;
          feature->object().SetActive(true);
        },
        width, height, true));
  }
  if (promoteMessage && !promote->message.empty()) {
    promoteMessage->text = promote->message;
    if (messageBackground) {
      messageBackground->SetActive(true);
      // A caption 200 wide gets a background 230 wide; the height is kept.
      if (auto* rt = messageBackground->Get<cp::ui::RectTransform>())
        rt->SetSize({promoteMessage->preferredWidth() + 30.0f, rt->size().y});
    }
  }
}

void PromoteQuitDialog::OnInstallClick() {
  if (!promote) return;
  CUtils::OpenStore(promote->package);
  if (PromoteController::instance) PromoteController::instance->OnInstallClick(promote->package);
  shell_audio::PlayClick();
  Close();
}
