#include "util/JobWorker.h"

#include <algorithm>
#include <limits>

#include "util/CUtils.h"

JobWorker* JobWorker::instance = nullptr;

JobWorker::~JobWorker() {
  if (instance == this) instance = nullptr;
}

void JobWorker::Awake() { instance = this; }

void JobWorker::Start() {}

void JobWorker::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void JobWorker::OnCurrencyIncreased(int value) {
  if (value <= 0) return;
  // Saturates instead of wrapping: a score past the top stays at the top.
  const long long sum = static_cast<long long>(CUtils::GetLeaderboardScore()) + value;
  CUtils::SetLeaderboardScore(static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
}
