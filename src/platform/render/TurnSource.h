#pragma once
// Something that keeps part of its object's turn to itself until the object is drawn: a rolling
// ball works its roll into a rotation only when it is looked at.
#include "platform/core/Math.h"

namespace cp {

class TurnSource {
 public:
  virtual ~TurnSource() = default;
  // The turn still to come on top of the object's rotation, about the world axes.
  virtual Quat PendingTurn() const = 0;
};

}  // namespace cp
