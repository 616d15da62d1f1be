#pragma once
// The shop: tab 0 sells booster packs for BOOSTER_PRICE rubies each (BOOSTER_NUMBERS[id] boosters
// of booster id per pack), tab 1 gets rubies from videos. While it is up the bottom banner shows
// instead of the big one, and the game is paused half a second after it opens.
#include <array>

#include "shell/Dialog.h"

class TabBehaviour;

class ShopDialog : public Dialog {
 public:
  static constexpr int BOOSTER_PRICE = 10;
  static constexpr int BOOSTERS_TAB = 0;
  static constexpr int RUBIES_TAB = 1;
  std::array<int, 5> BOOSTER_NUMBERS{1, 3, 4, 5, 5};
  TabBehaviour* tabs = nullptr;

  ShopDialog() { pausesGame = true; }
  void Start() override;
  void Close() override;
  void OnDestroy() override;

  // Shows tab i (before the shop opens too: it opens on that tab).
  void SetTab(int i);
  int currentTab() const;

  void OnBuyBoosterClick(int boosterID);
  // The rewarded video of the scene's video button: 6 rubies.
  void OnVideoClick();
  // A video of the second service: 6 rubies.
  void OnVideo2Click();
  // The close button.
  void CloseDialog();

  // The pack bought: adds the boosters and takes the price in one save of the store, or neither.
  // False (nothing changed) when the balance is short or the id is not a booster's.
  static bool BuyPack(int boosterID, int boosters);

 private:
  bool bannerShown_ = false;
};
