#include "util/CExtension.h"

#include <cstdio>

std::string CExtension::TimeText(const std::string& prefix, int seconds) {
  if (seconds < 0) seconds = 0;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", (seconds / 60) % 60, seconds % 60);
  return prefix + buf;
}
