#include "level/FooterBooster.h"

#include "chain/GameState.h"
#include "chain/SphereController.h"
#include "level/BoosterNumber.h"
#include "level/MainController.h"
#include "level/MonoUtils.h"
#include "shell/Dialog.h"
#include "shooter/BallShooter.h"

namespace {

// The current ball is of this type; with no shooter or no current ball the booster is refused.
bool CurrentIsOrMissing(Sphere::Type type) {
  if (!BallShooter::instance) return true;
  const std::optional<Sphere::Type> current = BallShooter::instance->HeldType(0);
  return !current || *current == type;
}

}  // namespace

bool FooterBooster::IsRefused(int id) {
  switch (id) {
    // With no ball on the board the rain ends before its first bomb: nothing to spend a count on.
    case 0: return !MonoUtils::instance || MonoUtils::instance->numDroppingBomb != 0 || MonoUtils::instance->GetTotalBalls() <= 0;
    case 1: return CurrentIsOrMissing(Sphere::Type::Bomb);
    case 2: return CurrentIsOrMissing(Sphere::Type::MultiColor);
    case 3: return CurrentIsOrMissing(Sphere::Type::Color);
    case 4: return !GameState::IsNormal();
    default: return true;
  }
}

void FooterBooster::RunAction(int id) {
  switch (id) {
    case 0:
      if (MonoUtils::instance) MonoUtils::instance->StartRoutine(MonoUtils::instance->RainBomb());
      break;
    case 1: BallShooter::instance->CreateBomb(); break;
    case 2: BallShooter::instance->CreateMultiColors(); break;
    case 3: BallShooter::instance->CreateColor(); break;
    case 4: SphereController::Backward(); break;
    default: break;
  }
}

void FooterBooster::OpenShop() {
  DialogController* dialogs = DialogController::instance;
  if (!dialogs) return;
  // The shop's tab control comes with the shop (tab 0 holds the boosters).
  if (Dialog* shop = dialogs->GetDialog(DialogType::Shop)) {
    dialogs->ShowDialog(shop, DialogShow::REPLACE_CURRENT);
    return;
  }
  dialogs->ShowOkDialog("Shop", "No boosters left. The shop opens soon.", nullptr, DialogShow::REPLACE_CURRENT);
}

void FooterBooster::OnClick() {
  if (MainController::instance && MainController::instance->status == MainController::Status::Completed) return;
  const int countID = boosterNumber ? boosterNumber->boosterID : boosterID;
  if (Quillon::Utils::GetBoosterNumber(countID) <= 0) {
    OpenShop();
    return;
  }
  if (boosterID < 0 || boosterID >= Quillon::Utils::BOOSTER_COUNT || IsRefused(boosterID)) return;
  Quillon::Utils::ChangeBoosterNumber(countID, -1);
  RunAction(boosterID);
}
