#pragma once
// Ways to another scene. GotoScene loads `sceneIndex` (through the fader when `useScreenFader`)
// when asked, and on its key (`useKeyCode`, `keyCode`) while no dialog is open. ButtonGotoScene
// does the same on its button's click. ButtonPlay, the Play button, loads `gotoIndex`.
#include "platform/input/Input.h"
#include "platform/scene/Behaviour.h"

class GotoScene : public cp::Behaviour {
 public:
  int sceneIndex = 0;
  bool useScreenFader = false;
  bool useKeyCode = false;
  cp::Key keyCode = cp::Key::Escape;

  void Update() override;
  virtual void LoadScene();
};

class ButtonGotoScene : public GotoScene {
 public:
  void Start() override;
};

class ButtonPlay : public cp::Behaviour {
 public:
  int gotoIndex = 1;
  bool useScreenFader = true;

  void Start() override;
  void OnClick();
};
