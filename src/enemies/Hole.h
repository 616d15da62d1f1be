#pragma once
// The hole at the end of a path: its picture grows more alarming as the chain's head comes closer,
// and it smokes while the head is close.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

class hangKivo : public cp::Behaviour {
 public:
  // The chain head's distance to the hole, two decimals.
  float Khoangcach = 0.0f;
  // The smoke now shown.
  cp::Ref<cp::Object> smokeHole;

  // Which of the 21 hole pictures shows at distance d (3 stands for two steps; 4 and 19 never show).
  static int PictureFor(float d);

  // Registers the dump's hole section (the first hole of the level).
  void Awake() override;
  void Update() override;
  // One frame's work for a head at distance d (infinity: no ball on the path).
  void Follow(float d);
  int picture() const { return picture_; }
  // Smokes made so far.
  int smokes() const { return smokes_; }

 private:
  void ShowPicture(int n);
  cp::Object& MakeSmoke();
  int picture_ = -1;
  int smokes_ = 0;
};
