/*
 * Formats a number of seconds as text and puts strings on interface text components, with the time
 * setter built on TimeText.
 */
#include "util/CExtension.h"

#include <cstdio>

#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"

std::string CExtension::TimeText(const std::string& prefix, int seconds) {
  if (seconds < 0) seconds = 0;
  char buf[16];
  // The % 60 on the minutes drops whole hours: 3725 seconds gives "02:05".
  std::snprintf(buf, sizeof buf, "%02d:%02d", (seconds / 60) % 60, seconds % 60);
  return prefix + buf;
}

void CExtension::SetText(cp::Object& object, const std::string& text) {
  if (auto* t = object.Get<cp::ui::Text>()) t->text = text;
}

void CExtension::SetText(cp::ui::Text& text, const std::string& value) { text.text = value; }

void CExtension::SetTimeText(cp::ui::Text& text, const std::string& prefix, int seconds) {
  text.text = TimeText(prefix, seconds);
}
