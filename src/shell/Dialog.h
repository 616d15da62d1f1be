#pragma once
// Pop-ups and the per-scene stack that manages them. A dialog is made from the template of its
// slot (DialogType), shown with an animator ("Idle" at rest, trigger "show" pops it in, trigger
// "hide" out) and destroyed when its hiding clip has played.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "shell/Event.h"

namespace cp {
class Animator;
namespace ui {
class Text;
class Toggle;
}  // namespace ui
}  // namespace cp

enum class DialogType {
  QuitGame = 0,
  Pause = 1,
  Settings = 2,
  YesNo = 3,
  Ok = 4,
  Shop = 5,
  InviteFriends = 6,
  PromoteQuit = 7,
  Complete = 8,
  Rate = 9,
};
inline constexpr int DIALOG_TYPES = 10;
const char* Name(DialogType type);

// What happens to the current dialog when another is shown.
enum class DialogShow {
  DONT_SHOW_IF_OTHERS_SHOWING = 0,
  REPLACE_CURRENT = 1,
  STACK = 2,
  SHOW_PREVIOUS = 3,
  OVER_CURRENT = 4,
};

class Dialog : public cp::Behaviour {
 public:
  cp::Animator* anim = nullptr;
  // Length of the hiding clip in seconds: the delay before a closed dialog is destroyed (0: none).
  float hidingAnimation = 0.0f;
  cp::ui::Text* title = nullptr;
  cp::ui::Text* message = nullptr;
  Event<Dialog&> onDialogOpened;
  Event<Dialog&> onDialogClosed;
  Event<> onDialogCompleteClosed;
  DialogType dialogType = DialogType::Settings;
  bool isShowing = false;
  // A dialog that stops play while it is up: it sets the pause flag half a second after it shows
  // and clears it whichever way it closes.
  bool pausesGame = false;
  static constexpr double PAUSE_DELAY = 0.5;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  virtual void Show();
  virtual void Close();
  // Once, after the dialog is destroyed.
  virtual void OnDialogCompleteClosed() {}

  // Deactivates the dialog (it stays on the stack under the one shown over it).
  void Hide();
  bool IsIdle() const;
  bool IsShowing() const { return isShowing; }
  // Closed, its hiding clip still playing.
  bool closing() const { return closing_; }
  void DoClose();

 private:
  bool closing_ = false;
  bool pausedGame_ = false;
};

class YesNoDialog : public Dialog {
 public:
  std::function<void()> onYesClick;
  std::function<void()> onNoClick;
  virtual void OnYesClick();
  virtual void OnNoClick();
};

class OkDialog : public Dialog {
 public:
  std::function<void()> onOkClick;
  virtual void OnOkClick();
};

class QuitGameDialog : public YesNoDialog {
 public:
  void Start() override;
};

// Continue (No), Menu (Yes), Replay and Close; the music and sound toggles apply on Continue and
// Menu. Every second pause dialog of a run shows an interstitial.
class PauseDialog : public YesNoDialog {
 public:
  cp::ui::Toggle* music = nullptr;
  cp::ui::Toggle* sound = nullptr;
  // Pause dialogs since the last interstitial; lives for the run, across levels.
  static int adscount;

  PauseDialog() { pausesGame = true; }
  void Start() override;
  void OnReplayClick();
  void OnCloseClick();

 private:
  void ApplyToggles();
};

class RateDialog : public YesNoDialog {
 public:
  void OnYesClick() override;
  void OnNoClick() override;
};

class DialogController : public cp::Behaviour {
 public:
  static DialogController* instance;

  Dialog* current = nullptr;
  // Template names by DialogType; an empty name is an empty slot.
  std::array<std::string, DIALOG_TYPES> baseDialogs;
  // Where new dialogs are placed (this object when not set).
  cp::Object* dialogParent = nullptr;
  Event<> onDialogsOpened;
  Event<> onDialogsClosed;
  // Open dialogs, the most recent last.
  std::vector<Dialog*> dialogs;

  void Awake() override;
  void OnDestroy() override;

  // A new copy of the slot's template, or null for an empty slot.
  Dialog* GetDialog(DialogType type);
  void ShowDialog(Dialog* dialog, DialogShow option);
  Dialog* ShowDialog(DialogType type, DialogShow option);
  // Shown only when no other dialog is up.
  Dialog* ShowDialog(DialogType type);
  YesNoDialog* ShowYesNoDialog(const std::string& title, const std::string& content, std::function<void()> onYesListener,
                               std::function<void()> onNoListener, DialogShow option = DialogShow::REPLACE_CURRENT);
  OkDialog* ShowOkDialog(const std::string& title, const std::string& content, std::function<void()> onOkListener,
                         DialogShow option = DialogShow::REPLACE_CURRENT);
  void CloseCurrentDialog();
  void CloseDialog(DialogType type);
  bool IsDialogShowing() const { return current != nullptr; }
  bool IsDialogShowing(DialogType type) const { return current && current->dialogType == type; }

  // The back key goes to one taker per frame: the current dialog, or else the level.
  bool BackKeyTaken() const;
  void TakeBackKey();

  // The open dialogs' type names, the current one first (the dump's "dialogs").
  std::vector<std::string> OpenDialogNames() const;

 private:
  void OnDialogClosed(Dialog& dialog);
  double backTakenAt_ = -1.0;
};

// A button that opens a dialog.
class ButtonOpenDialog : public cp::Behaviour {
 public:
  DialogType dialogType = DialogType::Settings;
  DialogShow dialogShow = DialogShow::REPLACE_CURRENT;
  void Start() override;
  void OnClick();
};

// The play's pause button.
class PauseButton : public cp::Behaviour {
 public:
  void Start() override;
  void OnClick();
};

// Reloads the scene, after a confirmation when showConfirmDialog is on.
class ReplayButton : public cp::Behaviour {
 public:
  bool showConfirmDialog = true;
  void Start() override;
  void OnClick();
};

// Reloads the scene (the replay of a level).
void ReloadScene(cp::Scene& scene);

// The dim picture behind the dialogs: on while any dialog is open.
class DialogOverlay : public cp::Behaviour {
 public:
  void Start() override;
  void OnDestroy() override;

 private:
  std::uint64_t opened_ = 0, closed_ = 0;
  bool subscribed_ = false;
};
