/*
 * Reads and writes booster counts in the player's store and keeps the displays in step with them.
 * ChangeBoosterNumber stores the new count and then raises the notification; each BoosterNumber
 * compares the id with its own and reads the store again. No count is cached here, so the store
 * stays the one source.
 */
#include "level/BoosterNumber.h"

#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"
#include "progress/CPlayerPrefs.h"

namespace Quillon::Utils {

BoosterNumberChanged onBoosterNumberChanged;

std::string BoosterKey(int id) { return "booster_" + std::to_string(id) + "_number"; }

int GetBoosterNumber(int id) { return CPlayerPrefs::GetInt(BoosterKey(id), DEFAULT_BOOSTER_NUMBER); }

// Writes without telling subscribers; a display follows only changes made through
// ChangeBoosterNumber.
void SetBoosterNumber(int id, int number) { CPlayerPrefs::SetInt(BoosterKey(id), number); }

void ChangeBoosterNumber(int id, int delta) {
  // Stored before the raise, because subscribers are given only the id and read the count
  // themselves.
  SetBoosterNumber(id, GetBoosterNumber(id) + delta);
  onBoosterNumberChanged.Raise(id);
}

std::uint64_t BoosterNumberChanged::Add(Fn fn) {
  // Handles start at 1, which leaves 0 free to mean no subscription.
  subscribers_.emplace_back(++next_, std::move(fn));
  return next_;
}

void BoosterNumberChanged::Remove(std::uint64_t handle) {
  std::erase_if(subscribers_, [handle](const auto& s) { return s.first == handle; });
}

void BoosterNumberChanged::Raise(int id) const {
  // A subscriber may unsubscribe (or subscribe) while it is told.
  const auto copy = subscribers_;
  // Walking the copy means a subscriber removed during this round is still called in it, and one
  // added waits for the next.
  for (const auto& s : copy) s.second(id);
}

}  // namespace Quillon::Utils

void BoosterNumber::Start() {
  if (!text) text = object().GetInChildren<cp::ui::Text>();
  subscription_ = Quillon::Utils::onBoosterNumberChanged.Add([this](int id) { OnBoosterNumberChanged(id); });
  UpdateUI();
}

void BoosterNumber::OnDestroy() {
  if (subscription_) Quillon::Utils::onBoosterNumberChanged.Remove(subscription_);
  // Cleared so that the second call, from the destructor, does nothing.
  subscription_ = 0;
}

void BoosterNumber::UpdateUI() {
  if (text) text->text = std::to_string(Quillon::Utils::GetBoosterNumber(boosterID));
}

void BoosterNumber::OnBoosterNumberChanged(int id) {
  if (id == boosterID) UpdateUI();
}
