/*
 * Shows the currency balance in a text label: written once in Start, with later changes arriving
 * through a subscription to CurrencyController's balance event.
 */
#include "economy/CurrencyBallance.h"

#include <string>

#include "economy/CurrencyController.h"
#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"

CurrencyBallance* CurrencyBallance::instance = nullptr;

void CurrencyBallance::Awake() { instance = this; }

void CurrencyBallance::Start() {
  if (!text) text = object().Get<cp::ui::Text>();
  UpdateBalance();
  subscription_ = CurrencyController::onBalanceChanged.Add([this] { OnBalanceChanged(); });
}

void CurrencyBallance::OnDestroy() {
  // Zero means not subscribed, as when the object is destroyed before Start ran.
  if (subscription_) CurrencyController::onBalanceChanged.Remove(subscription_);
  subscription_ = 0;
  if (instance == this) instance = nullptr;
}

void CurrencyBallance::UpdateBalance() {
  if (text) text->text = std::to_string(CurrencyController::GetBalance());
}
