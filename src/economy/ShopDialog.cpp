#include "economy/ShopDialog.h"

#include "economy/CurrencyController.h"
#include "economy/RawPrefs.h"
#include "economy/RewardedButton.h"
#include "economy/VideoAdsController.h"
#include "level/BoosterNumber.h"
#include "platform/ads/Advertising.h"
#include "platform/core/Log.h"
#include "progress/CPlayerPrefs.h"
#include "shell/ShellAudio.h"
#include "shell/Toast.h"
#include "util/components/TabBehaviour.h"

namespace {

void ShowToast(const char* message) {
  if (Toast::instance) Toast::instance->ShowMessage(message, 1.5);
}

}  // namespace

void ShopDialog::Start() {
  cp::ads::HideBigBanner();
  cp::ads::ShowBanner();
  bannerShown_ = true;
  Dialog::Start();
}

void ShopDialog::Close() {
  // Whichever way the shop goes (its button, the back key, another dialog replacing it), the
  // bottom banner goes with it.
  if (bannerShown_) {
    cp::ads::HideBanner();
    bannerShown_ = false;
  }
  Dialog::Close();
}

void ShopDialog::OnDestroy() {
  if (bannerShown_) cp::ads::HideBanner();
  bannerShown_ = false;
  Dialog::OnDestroy();
}

void ShopDialog::SetTab(int i) {
  if (tabs) tabs->TabChanged(i);
}

int ShopDialog::currentTab() const { return tabs ? tabs->currentTab : BOOSTERS_TAB; }

bool ShopDialog::BuyPack(int boosterID, int boosters) {
  if (boosterID < 0 || boosterID >= Quillon::Utils::BOOSTER_COUNT) return false;
  if (CurrencyController::GetBalance() < BOOSTER_PRICE) return false;
  // The count is written first and the debit's save makes both durable together: a process killed
  // in between has saved neither, so the player never pays without the boosters nor gets them for
  // free.
  const int before = Quillon::Utils::GetBoosterNumber(boosterID);
  Quillon::Utils::ChangeBoosterNumber(boosterID, boosters);
  if (!CurrencyController::DebitBalance(BOOSTER_PRICE)) {
    Quillon::Utils::SetBoosterNumber(boosterID, before);
    Quillon::Utils::onBoosterNumberChanged.Raise(boosterID);
    return false;
  }
  return true;
}

void ShopDialog::OnBuyBoosterClick(int boosterID) {
  // A shop on its way out sells nothing.
  if (!isShowing || boosterID < 0 || boosterID >= static_cast<int>(BOOSTER_NUMBERS.size())) return;
  if (CurrencyController::GetBalance() < BOOSTER_PRICE) {
    ShowToast("Not enough rubies, please buy more.");
    SetTab(RUBIES_TAB);
    return;
  }
  if (!BuyPack(boosterID, BOOSTER_NUMBERS[static_cast<std::size_t>(boosterID)])) return;
  ShowToast("Succesful");
}

void ShopDialog::OnVideoClick() {
  if (!isShowing) return;
  // A video from the shop pays rubies, whatever an earlier continue offer left in "videoclick".
  if (RawPrefs::GetInt(RawPrefs::VIDEO_CLICK) != 0) RawPrefs::SetInt(RawPrefs::VIDEO_CLICK, 0);
  if (RewardedButtonmap::instance) RewardedButtonmap::instance->OnClick();
  else if (RewardedButton::instance) RewardedButton::instance->OnClick();
  else cp::log::Info("Reward based video ad is not ready yet");
}

void ShopDialog::OnVideo2Click() {
  if (!isShowing) return;
  shell_audio::PlayClick();
  if (VideoAdsController::instance) VideoAdsController::instance->ShowAds();
}

void ShopDialog::CloseDialog() {
  shell_audio::PlayClick();
  Close();
}
