#pragma once
// Opening a web or store page in the system's browser. Only http and https addresses are opened;
// anything else is refused with a log line. Without a real window (headless runs, tests, the
// dummy video driver) no browser is started: the address is logged instead.
#include <functional>
#include <string>

namespace cp::os {

enum class UrlOpening {
  Opened,   // handed to the system's browser
  Logged,   // no window to open it from: logged only
  Refused,  // not an http or https address
  Failed,   // the system could not open it (logged)
};

// Whether `url` is an http:// or https:// address with something after the scheme, and no
// spaces or control characters.
bool IsWebAddress(const std::string& url);

UrlOpening OpenUrl(const std::string& url);

// What the last OpenUrl call was asked and what came of it (the runner and tests read it).
struct UrlRequest {
  std::string url;
  UrlOpening result = UrlOpening::Refused;
  int count = 0;  // calls since the start or the last reset
};
const UrlRequest& LastUrlRequest();
void ResetUrlRequests();

// Replaces the system's browser (tests); it returns whether it opened the address. Web addresses
// only ever reach it. Empty: back to the system's.
void SetBrowser(std::function<bool(const std::string&)> browser);

}  // namespace cp::os
