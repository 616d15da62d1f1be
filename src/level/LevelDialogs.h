#pragma once
// The level's own dialogs: the completion dialog (won or lost, stars, counted score) and the
// continue offer shown when the fifth ball falls into a hole.
#include "platform/routine/Routine.h"
#include "shell/Dialog.h"

namespace cp {
class Animator;
class Object;
namespace ui {
class Text;
}
}  // namespace cp

class CompleteDialog : public Dialog {
 public:
  cp::Animator* starsAnim = nullptr;
  cp::Animator* scoreAnim = nullptr;
  cp::ui::Text* scoreText = nullptr;
  cp::Object* complete = nullptr;
  cp::Object* fail = nullptr;
  // Shown on a win only (the next level); without it the replay button moves to the middle.
  cp::Object* continueButton = nullptr;
  cp::Object* replayButton = nullptr;
  int numStars = 0;
  int score = 0;
  bool isWin = false;
  // Completion dialogs since the last interstitial; lives for the run, across levels.
  static int adscount;

  static constexpr double STARS_DELAY = 0.7;
  static constexpr double SCORE_DELAY = 0.4;
  static constexpr double SCORE_STEP_TIME = 0.03;

  void Start() override;
  void OnReplayClick();
  // The next level (the map after the last one).
  void OnContinueClick();
  static constexpr int MAP_SCENE_INDEX = 1;

  // The score shown so far by the count-up (tests).
  int shownScore() const { return shown_; }

 private:
  cp::Routine StarsAnimation();
  cp::Routine ScoreAnimation();
  int shown_ = 0;
};

class VideoBack : public YesNoDialog {
 public:
  static VideoBack* instance;

  VideoBack() { pausesGame = true; }
  void Awake() override;
  void OnDestroy() override;

  // Continue after the level's rewarded video (its button pays, see RewardedButton), or for 6
  // rubies; with too few rubies the shop opens on its rubies tab instead.
  void WatchVideo();
  void RubiesClick();
  // Give up: the level ends as lost.
  void DongOver();
  void ReplayClick();
  void CloseDialog();
};
