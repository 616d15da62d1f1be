/*
 * Checks an address, hands it to a browser and keeps the outcome. OpenUrl goes through the address
 * check, the replacement browser, the window check and SDL in that order, and each way out passes
 * through Record, so LastUrlRequest covers refused and failed calls too.
 */
#include "platform/os/OpenUrl.h"

#include <SDL.h>

#include <cstring>

#include "platform/core/Log.h"

namespace cp::os {

namespace {

UrlRequest last;
std::function<bool(const std::string&)> browser;

// A backward search from position 0 can match only at the start, so the rest is not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A browser can only be started from a session with a real window system.
bool HasRealWindowSystem() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

UrlOpening Record(const std::string& url, UrlOpening result) {
  last.url = url;
  last.result = result;
  ++last.count;
  return result;
}

}  // namespace

bool IsWebAddress(const std::string& url) {
  std::size_t rest = 0;
  if (StartsWith(url, "https://")) rest = 8;
  else if (StartsWith(url, "http://")) rest = 7;
  else return false;
  if (url.size() <= rest || url[rest] == '/') return false;  // no host
  for (const char c : url) {
    // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed, and be
    // refused as control characters.
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  }
  return true;
}

UrlOpening OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    log::Warn("open url: refused '{}': only http and https addresses are opened", url);
    return Record(url, UrlOpening::Refused);
  }
  // Comes before the window check, so a replacement is called in headless runs too.
  if (browser) {
    if (browser(url)) return Record(url, UrlOpening::Opened);
    log::Warn("open url: {}: the browser did not open it", url);
    return Record(url, UrlOpening::Failed);
  }
  if (!HasRealWindowSystem()) {
    log::Info("open url: {} (no window: not opened)", url);
    return Record(url, UrlOpening::Logged);
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::Warn("open url: {}: {}", url, SDL_GetError());
    return Record(url, UrlOpening::Failed);
  }
  log::Info("open url: {}", url);
  return Record(url, UrlOpening::Opened);
}

const UrlRequest& LastUrlRequest() { return last; }
void ResetUrlRequests() { last = {}; }

void SetBrowser(std::function<bool(const std::string&)> b) { browser = std::move(b); }

}  // namespace cp::os
