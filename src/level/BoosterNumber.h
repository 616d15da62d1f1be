#pragma once
// Booster counts, kept in the player's store under "booster_" + id + "_number" (2 when never
// stored), with a change notification; and the footer's display of one count.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace cp::ui {
class Text;
}

namespace Quillon::Utils {

inline constexpr int BOOSTER_COUNT = 5;
inline constexpr int DEFAULT_BOOSTER_NUMBER = 2;

std::string BoosterKey(int id);
int GetBoosterNumber(int id);
void SetBoosterNumber(int id, int number);
// Adds delta (no lower bound) and tells every subscriber.
void ChangeBoosterNumber(int id, int delta);

// Told the booster id after every ChangeBoosterNumber, synchronously.
class BoosterNumberChanged {
 public:
  using Fn = std::function<void(int id)>;
  std::uint64_t Add(Fn fn);
  void Remove(std::uint64_t handle);
  void Raise(int id) const;
  std::size_t size() const { return subscribers_.size(); }

 private:
  std::vector<std::pair<std::uint64_t, Fn>> subscribers_;
  std::uint64_t next_ = 0;
};
extern BoosterNumberChanged onBoosterNumberChanged;

}  // namespace Quillon::Utils

// Shows one booster count as text (on the object's text, or the one given).
class BoosterNumber : public cp::Behaviour {
 public:
  int boosterID = 0;
  cp::ui::Text* text = nullptr;

  // Unsubscribes also when the scene is torn down without OnDestroy.
  ~BoosterNumber() override { OnDestroy(); }
  void Start() override;
  void OnDestroy() override;
  void UpdateUI();
  void OnBoosterNumberChanged(int id);

 private:
  std::uint64_t subscription_ = 0;
};
