/*
 * Runs a dialog from creation to destruction and keeps the stack of open ones. DialogController
 * instantiates a template, subscribes to its close event, pushes it and shows it; when it closes,
 * the event leads back to OnDialogClosed, which brings up the dialog beneath or reports that none
 * is left. The animator's Idle state decides whether a dialog can be shown and whether its hiding
 * clip is played. Pausing dialogs share the global GameState::pauseGame with the scene reload, so
 * each way out clears it. Buttons and the overlay reach the stack through the static instance.
 */
#include "shell/Dialog.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "chain/GameState.h"
#include "platform/ads/Advertising.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "progress/CPlayerPrefs.h"
#include "progress/LevelController.h"
#include "shell/ShellAudio.h"
#include "util/CUtils.h"
#include "util/Timer.h"

namespace {

constexpr const char* TYPE_NAMES[DIALOG_TYPES] = {"QuitGame", "Pause",         "Settings",    "YesNo",    "Ok",
                                                  "Shop",     "InviteFriends", "PromoteQuit", "Complete", "Rate"};

// The scene the menu button leads to: the map, or the first scene while there is no map.
constexpr int MAP_SCENE = 1;

}  // namespace

const char* Name(DialogType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < DIALOG_TYPES ? TYPE_NAMES[i] : "Unknown";
}

// ------------------------------------------------------------------ Dialog

void Dialog::Awake() {
  if (!anim) anim = object().Get<cp::Animator>();
}

void Dialog::Start() {}

void Dialog::Update() {
  // The Complete dialog ignores the back key and leaves it untaken.
  if (!scene().input().backPressed() || dialogType == DialogType::Complete) return;
  DialogController* controller = DialogController::instance;
  if (controller) {
    // Only the dialog on top answers, and only one taker per press.
    if (controller->current != this || controller->BackKeyTaken()) return;
    // Taken before Close, because closing can make the dialog beneath current within the same
    // frame, and that one would then answer the same press.
    controller->TakeBackKey();
  }
  Close();
}

void Dialog::OnDestroy() {
  // A pausing dialog that goes away by any road leaves the play running.
  if (pausedGame_) GameState::pauseGame = false;
  pausedGame_ = false;
  // Gone without a close (its scene unloaded under it): the banner it asked for goes with it.
  if (isShowing) cp::ads::HideBigBanner();
  isShowing = false;
}

void Dialog::Show() {
  // Only a dialog at rest pops in and becomes showing, so a second call during the pop-in does not
  // raise the opened event or start another pause timer.
  if (anim && anim->IsInState("Idle")) {
    isShowing = true;
    closing_ = false;
    anim->SetTrigger("show");
    anim->Advance(0.0f);  // start the pop-in now, so the first frame drawn is its first frame
    onDialogOpened.Raise(*this);
    if (pausesGame)
      Timer::Schedule(*this, PAUSE_DELAY, [this] {
        // Closed or covered in the meantime: no pause.
        if (!isShowing) return;
        GameState::pauseGame = true;
        pausedGame_ = true;
      });
  }
  cp::ads::ShowBigBanner();
}

void Dialog::Close() {
  // Makes repeated calls harmless, such as a second click while the hiding clip plays. A dialog
  // covered through Hide is not showing either, so Close leaves it alone.
  if (!isShowing) return;
  isShowing = false;
  closing_ = true;
  if (pausesGame) {
    GameState::pauseGame = false;
    pausedGame_ = false;
  }
  // Back at rest after the pop-in, the dialog can play its hiding clip. One closed in
  // mid-animation, or with no clip length, is finished at once, so the closed event may be raised
  // before Close returns.
  if (anim && anim->IsInState("Idle") && hidingAnimation > 0.0f) {
    anim->SetTrigger("hide");
    Timer::Schedule(*this, hidingAnimation, [this] { DoClose(); });
  } else {
    DoClose();
  }
  cp::ads::HideBigBanner();
}

void Dialog::DoClose() {
  if (object().destroyed()) return;
  // Raised before the destruction, so the controller drops its pointers while the dialog still
  // exists.
  onDialogClosed.Raise(*this);
  scene().Destroy(object());
  onDialogCompleteClosed.Raise();
  OnDialogCompleteClosed();
}

// Raises no closed event, which is why the dialog keeps its place on the stack. Clearing isShowing
// also makes a pending pause timer do nothing.
void Dialog::Hide() {
  object().SetActive(false);
  isShowing = false;
  // Like the engine's animators, a deactivated one starts again from its resting state.
  if (anim) anim->Play("Idle");
}

bool Dialog::IsIdle() const { return anim && anim->IsInState("Idle"); }

// ------------------------------------------------------------------ yes / no, ok

void YesNoDialog::OnYesClick() {
  // The callback runs while the dialog is still up; Close comes last because it may destroy the
  // dialog immediately.
  if (onYesClick) onYesClick();
  shell_audio::PlayClick();
  Close();
}

void YesNoDialog::OnNoClick() {
  if (onNoClick) onNoClick();
  shell_audio::PlayClick();
  Close();
}

void OkDialog::OnOkClick() {
  shell_audio::PlayClick();
  if (onOkClick) onOkClick();
  shell_audio::PlayClick();
  Close();
}

void QuitGameDialog::Start() {
  YesNoDialog::Start();
  // Whatever is still pending is saved before the app goes.
  onYesClick = [this] {
    CPlayerPrefs::Save();
    scene().RequestQuit();
  };
}

// ------------------------------------------------------------------ pause

int PauseDialog::adscount = 0;

void PauseDialog::Start() {
  YesNoDialog::Start();
  onYesClick = [this] {
    GameState::pauseGame = false;
    ApplyToggles();
    cp::Scene& s = scene();
    // Without a map scene the current scene's own index is used, which loads it again.
    CUtils::LoadScene(s, s.HasScene(MAP_SCENE) ? MAP_SCENE : s.sceneIndex(), true);
  };
  onNoClick = [this] {
    GameState::pauseGame = false;
    ApplyToggles();
  };
  // The toggles only display the settings here. Changes count once ApplyToggles reads them back,
  // so leaving through Replay or Close drops them.
  if (music) music->SetIsOn(shell_audio::MusicEnabled(), false);
  if (sound) sound->SetIsOn(shell_audio::SoundEnabled(), false);
  ++adscount;
  cp::ads::ShowBigBanner();
  // The count goes 1, 2 and back to 0, so the second, fourth and sixth pause dialogs bring the
  // interstitial.
  if (adscount >= 2) {
    cp::ads::ShowInterstitial();
    adscount = 0;
  }
}

void PauseDialog::ApplyToggles() {
  if (music) shell_audio::SetMusicEnabled(music->isOn());
  if (sound) shell_audio::SetSoundEnabled(sound->isOn());
}

void PauseDialog::OnReplayClick() {
  GameState::pauseGame = false;
  ReloadScene(scene());
  shell_audio::PlayClick();
  Close();
}

void PauseDialog::OnCloseClick() {
  GameState::pauseGame = false;
  cp::ads::HideBigBanner();
  shell_audio::PlayClick();
  Close();
}

// ------------------------------------------------------------------ rate

void RateDialog::OnYesClick() {
  YesNoDialog::OnYesClick();
  cp::log::Info("rate: opening the store page");
  // MapController::Start reads this flag and does not ask again once it is set.
  CPlayerPrefs::SetBool("rate_game", true);
}

void RateDialog::OnNoClick() {
  YesNoDialog::OnNoClick();
  // Restarts the waiting period that MapController::ShouldAskRate measures.
  Quillon::Utils::SetAskRateTime();
}

// ------------------------------------------------------------------ controller

DialogController* DialogController::instance = nullptr;

void DialogController::Awake() {
  instance = this;
  scene().debug().AddDumpSection("dialogs", [this](nlohmann::json& dump) { dump["dialogs"] = OpenDialogNames(); },
                                 &object());
}

void DialogController::OnDestroy() {
  // A newer controller may already have registered itself; its pointer must survive this one's
  // end.
  if (instance == this) instance = nullptr;
}

// The copy exists as soon as this returns but is not yet on the stack, so a caller has to hand it
// to ShowDialog, which shows or destroys it.
Dialog* DialogController::GetDialog(DialogType type) {
  const std::string& name = baseDialogs[static_cast<std::size_t>(type)];
  if (name.empty() || !scene().HasTemplate(name)) {
    cp::log::Warn("dialogs: no dialog in the {} slot", Name(type));
    return nullptr;
  }
  cp::Object& o = scene().Instantiate(name, dialogParent ? dialogParent : &object());
  Dialog* dialog = o.Get<Dialog>();
  if (!dialog) {
    cp::log::Warn("dialogs: template '{}' holds no dialog", name);
    // The copy is already in the scene and would stay there with nothing to manage it.
    scene().Destroy(o);
    return nullptr;
  }
  dialog->dialogType = type;
  return dialog;
}

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
  if (!dialog) return;
  // With no current dialog there is nothing to close, hide or give way to, so the new one is shown
  // under any option.
  if (current) {
    switch (option) {
      case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
        // The unused copy is destroyed here since it never reaches the stack. Asking for the
        // dialog that is already current changes nothing.
        if (dialog != current) scene().Destroy(dialog->object());
        return;
      case DialogShow::REPLACE_CURRENT: current->Close(); break;
      case DialogShow::STACK: current->Hide(); break;
      case DialogShow::SHOW_PREVIOUS:
      case DialogShow::OVER_CURRENT: break;
    }
  }
  current = dialog;
  // A dialog coming back is already subscribed and on the stack; adding it again would handle its
  // close twice and list it twice.
  if (option == DialogShow::SHOW_PREVIOUS) {
    dialog->object().SetActive(true);
  } else {
    dialog->onDialogClosed.Add([this](Dialog& d) { OnDialogClosed(d); });
    dialogs.push_back(dialog);
  }
  dialog->Show();
  onDialogsOpened.Raise();
}

Dialog* DialogController::ShowDialog(DialogType type, DialogShow option) {
  Dialog* d = GetDialog(type);
  ShowDialog(d, option);
  // The copy may have been destroyed for giving way to an open dialog, and callers must not
  // receive that pointer.
  return d && !d->object().destroyed() ? d : nullptr;
}

Dialog* DialogController::ShowDialog(DialogType type) { return ShowDialog(type, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING); }

YesNoDialog* DialogController::ShowYesNoDialog(const std::string& titleText, const std::string& content,
                                               std::function<void()> onYesListener, std::function<void()> onNoListener,
                                               DialogShow option) {
  auto* dialog = dynamic_cast<YesNoDialog*>(GetDialog(DialogType::YesNo));
  if (!dialog) return nullptr;
  if (dialog->title) dialog->title->text = titleText;
  if (dialog->message) dialog->message->text = content;
  // Texts and callbacks are in place before ShowDialog, so the dialog never appears without them.
  dialog->onYesClick = std::move(onYesListener);
  dialog->onNoClick = std::move(onNoListener);
  ShowDialog(dialog, option);
  return dialog->object().destroyed() ? nullptr : dialog;
}

OkDialog* DialogController::ShowOkDialog(const std::string& titleText, const std::string& content,
                                         std::function<void()> onOkListener, DialogShow option) {
  auto* dialog = dynamic_cast<OkDialog*>(GetDialog(DialogType::Ok));
  if (!dialog) return nullptr;
  if (dialog->title) dialog->title->text = titleText;
  if (dialog->message) dialog->message->text = content;
  dialog->onOkClick = std::move(onOkListener);
  ShowDialog(dialog, option);
  return dialog->object().destroyed() ? nullptr : dialog;
}

void DialogController::CloseCurrentDialog() {
  if (current) current->Close();
}

void DialogController::CloseDialog(DialogType type) {
  if (current && current->dialogType == type) current->Close();
}

void DialogController::OnDialogClosed(Dialog& dialog) {
  // A replaced dialog reports its close only after its hiding clip, when its successor is already
  // current. It just leaves the list; going on would clear the successor.
  if (&dialog != current) {
    std::erase(dialogs, &dialog);
    return;
  }
  current = nullptr;
  std::erase(dialogs, &dialog);
  if (dialogs.empty()) {
    onDialogsClosed.Raise();
    return;
  }
  // With Shop hidden under YesNo, closing YesNo leaves Shop as the last entry, and it is activated
  // and popped in again.
  ShowDialog(dialogs.back(), DialogShow::SHOW_PREVIOUS);
}

// The press is marked with the scene time, so the mark lapses by itself once time moves on. The
// initial -1 matches no time from 0 upwards.
bool DialogController::BackKeyTaken() const { return backTakenAt_ == scene().time(); }
void DialogController::TakeBackKey() { backTakenAt_ = scene().time(); }

std::vector<std::string> DialogController::OpenDialogNames() const {
  std::vector<std::string> names;
  if (current && !current->closing()) names.push_back(Name(current->dialogType));
  // Walks from the newest to the oldest, skipping the current dialog, already listed, and those
  // still playing their hiding clip.
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
    if (*it != current && !(*it)->closing()) names.push_back(Name((*it)->dialogType));
  return names;
}

// ------------------------------------------------------------------ buttons

namespace {
void Listen(cp::Behaviour& b, std::function<void()> fn) {
  // On an object without a Button nothing is connected and the click handler is not called from
  // here.
  if (auto* button = b.object().Get<cp::ui::Button>()) button->AddListener(std::move(fn));
}
}  // namespace

void ButtonOpenDialog::Start() {
  Listen(*this, [this] { OnClick(); });
}

void ButtonOpenDialog::OnClick() {
  shell_audio::PlayClick();
  if (DialogController::instance) DialogController::instance->ShowDialog(dialogType, dialogShow);
}

void PauseButton::Start() {
  Listen(*this, [this] { OnClick(); });
}

void PauseButton::OnClick() {
  shell_audio::PlayClick();
  if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

void ReplayButton::Start() {
  Listen(*this, [this] { OnClick(); });
}

void ReplayButton::OnClick() {
  shell_audio::PlayClick();
  cp::Scene& s = scene();
  if (showConfirmDialog && DialogController::instance) {
    // STACK hides an open dialog instead of closing it, so answering No brings it back. The
    // callback refers to the scene, not to this button, and stays valid after OnClick returns.
    DialogController::instance->ShowYesNoDialog("", "Do you want to replay the game ?", [&s] { ReloadScene(s); }, nullptr,
                                                DialogShow::STACK);
    return;
  }
  ReloadScene(s);
}

void ReloadScene(cp::Scene& scene) {
  // The flag is global and would outlast the scene: a reload from a paused game would otherwise
  // start paused.
  GameState::pauseGame = false;
  CUtils::ReloadScene(scene);
}

// ------------------------------------------------------------------ overlay

void DialogOverlay::Start() {
  DialogController* c = DialogController::instance;
  if (!c) return;
  cp::Object& o = object();
  opened_ = c->onDialogsOpened.Add([&o] { o.SetActive(true); });
  closed_ = c->onDialogsClosed.Add([&o] { o.SetActive(false); });
  subscribed_ = true;
  // A dialog may have opened before this subscription, so the first state is taken from the
  // controller instead of waiting for an event.
  o.SetActive(c->IsDialogShowing());
}

void DialogOverlay::OnDestroy() {
  // The listeners hold a reference to this object and must be removed before it goes. If the
  // controller is gone first, there is no event list left to reach through it.
  if (!subscribed_ || !DialogController::instance) return;
  DialogController::instance->onDialogsOpened.Remove(opened_);
  DialogController::instance->onDialogsClosed.Remove(closed_);
}
