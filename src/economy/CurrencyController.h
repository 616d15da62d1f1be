#pragma once
// The rubies balance: one int in the player's store ("coins", 10 for a new player), saved at
// every change, with its change events. A debit never takes the balance below zero: it is refused
// when it is more than the balance (so a negative balance refuses every debit); a credit that
// would pass the largest int stays at the largest int.
#include "shell/Event.h"

class CurrencyController {
 public:
  static constexpr const char* CURRENCY = "coins";
  static constexpr int DEFAULT_CURRENCY = 10;

  // After a credit or a successful debit.
  static Event<> onBalanceChanged;
  // After a credit, with the amount credited.
  static Event<int> onBallanceIncreased;

  static int GetBalance();
  // Stores the balance and saves the store (everything pending goes in the same save). No event.
  static void SetBalance(int value);
  // Adds `value` (a positive amount; others are refused with a log line); raises onBalanceChanged,
  // then onBallanceIncreased(value), then saves.
  static void CreditBalance(int value);
  // Takes `value` (a positive amount) when it is at most the balance and raises onBalanceChanged;
  // otherwise changes nothing. Whether it was taken.
  static bool DebitBalance(int value);
};
