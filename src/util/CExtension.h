#pragma once
// Text helpers for interface texts.
#include <string>

namespace cp {
class Object;
namespace ui {
class Text;
}
}  // namespace cp

class CExtension {
 public:
  // `prefix` followed by the minutes and seconds of `seconds` as "MM:SS" (hours are dropped).
  static std::string TimeText(const std::string& prefix, int seconds);

  // Sets the text of the object's text component; does nothing when it has none.
  static void SetText(cp::Object& object, const std::string& text);
  static void SetText(cp::ui::Text& text, const std::string& value);
  // Shows TimeText(prefix, seconds) on the text component.
  static void SetTimeText(cp::ui::Text& text, const std::string& prefix, int seconds);
};
