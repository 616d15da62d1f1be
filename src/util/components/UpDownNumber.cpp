#include "util/components/UpDownNumber.h"

#include <algorithm>
#include <limits>

#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"

void UpDownNumber::OnNumberChanged(int delta) {
  if (max == 0) return;
  // Summed wide, so a large step cannot wrap around.
  long long next = static_cast<long long>(number) + delta;
  next = std::max<long long>(next, min);
  // A limit below the minimum (a faulty set-up) gives the minimum rather than undefined clamping.
  if (hasLimit) next = std::max<long long>(std::min<long long>(next, max), min);
  next = std::min<long long>(next, std::numeric_limits<int>::max());
  SetNumber(static_cast<int>(next));
}

void UpDownNumber::SetNumber(int value) {
  number = value;
  Show();
  onNumberChanged.Raise(number);
}

std::string UpDownNumber::NumberText() const {
  return hasLimit ? std::to_string(number) + "/" + std::to_string(max) : std::to_string(number);
}

void UpDownNumber::Show() {
  if (!text) text = object().Get<cp::ui::Text>();
  if (text) text->text = NumberText();
}
