#pragma once
// The rubies label: shows the balance as decimal text on its object's text and follows every
// change of it.
#include <cstdint>

#include "platform/scene/Behaviour.h"

namespace cp::ui {
class Text;
}

class CurrencyBallance : public cp::Behaviour {
 public:
  static CurrencyBallance* instance;
  // The label (the object's own text when not set).
  cp::ui::Text* text = nullptr;

  // A scene torn down with the engine runs no OnDestroy: unsubscribe here too.
  ~CurrencyBallance() override { OnDestroy(); }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void UpdateBalance();
  void OnBalanceChanged() { UpdateBalance(); }

 private:
  std::uint64_t subscription_ = 0;
};
