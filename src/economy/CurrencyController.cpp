#include "economy/CurrencyController.h"

#include <limits>

#include "platform/core/Log.h"
#include "progress/CPlayerPrefs.h"

Event<> CurrencyController::onBalanceChanged;
Event<int> CurrencyController::onBallanceIncreased;

int CurrencyController::GetBalance() { return CPlayerPrefs::GetInt(CURRENCY, DEFAULT_CURRENCY); }

void CurrencyController::SetBalance(int value) {
  CPlayerPrefs::SetInt(CURRENCY, value);
  CPlayerPrefs::Save();
}

void CurrencyController::CreditBalance(int value) {
  if (value <= 0) {
    cp::log::Warn("rubies: refused a credit of {} (a credit is a positive amount)", value);
    return;
  }
  const long long sum = static_cast<long long>(GetBalance()) + value;
  CPlayerPrefs::SetInt(CURRENCY, sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum));
  onBalanceChanged.Raise();
  onBallanceIncreased.Raise(value);
  // Saved once the listeners have written what follows from the credit (the leaderboard score),
  // so that the balance and the score reach the disk together.
  CPlayerPrefs::Save();
}

bool CurrencyController::DebitBalance(int value) {
  const int balance = GetBalance();
  if (value <= 0 || value > balance) return false;
  SetBalance(balance - value);
  onBalanceChanged.Raise();
  return true;
}
