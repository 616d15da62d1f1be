#pragma once
// A booster button of the level's footer. A click spends one of the booster's count and runs its
// action, unless the action is refused (then nothing is spent); with no count left it opens the
// shop instead.
//   0 bomb rain        refused while a rain runs
//   1 bomb             refused when the current ball is a bomb (or there is no current ball)
//   2 multicolour      refused when the current ball is multicolour (or none)
//   3 colour changer   refused when the current ball is a colour changer (or none)
//   4 roll back 1.3 s  refused unless the game state is normal
#include "shell/MyButton.h"

class BoosterNumber;

class FooterBooster : public MyButton {
 public:
  int boosterID = 0;
  BoosterNumber* boosterNumber = nullptr;

  // Opens the Shop dialog slot on its boosters tab; while the slot is empty, a plain dialog
  // that says the shop is coming.
  static void OpenShop();

  void OnButtonClick() override { OnClick(); }
  void OnClick();
  // Whether the action of `id` would be refused now.
  static bool IsRefused(int id);
  // Runs the action of `id` (no count is read or spent).
  static void RunAction(int id);
};
