/*
 * Publishes one JobWorker through the static instance and adds credited amounts to the stored
 * leaderboard score. Start subscribes and OnDestroy undoes it; the destructor's repeat call finds
 * nothing left to undo.
 */
#include "util/JobWorker.h"

#include <algorithm>
#include <limits>

#include "economy/CurrencyController.h"
#include "util/CUtils.h"

JobWorker* JobWorker::instance = nullptr;

JobWorker::~JobWorker() { OnDestroy(); }

void JobWorker::Awake() { instance = this; }

void JobWorker::Start() {
  // A non-zero id means already subscribed, so a second Start does not count credits twice.
  if (!increased_) increased_ = CurrencyController::onBallanceIncreased.Add([this](int value) { OnCurrencyIncreased(value); });
}

void JobWorker::OnDestroy() {
  if (increased_) CurrencyController::onBallanceIncreased.Remove(increased_);
  increased_ = 0;
  // A later worker that has taken over the instance keeps it.
  if (instance == this) instance = nullptr;
}

void JobWorker::OnCurrencyIncreased(int value) {
  if (value <= 0) return;
  // Saturates instead of wrapping: a score past the top stays at the top.
  const long long sum = static_cast<long long>(CUtils::GetLeaderboardScore()) + value;
  CUtils::SetLeaderboardScore(static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
}
