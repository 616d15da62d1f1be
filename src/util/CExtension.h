#pragma once
// Text helpers. The overloads for text components come with the interface toolkit.
#include <string>

class CExtension {
 public:
  // `prefix` followed by the minutes and seconds of `seconds` as "MM:SS" (hours are dropped).
  static std::string TimeText(const std::string& prefix, int seconds);
};
