#pragma once
// The base of the fetchers that read the game's content server: where the server is, and the
// download routine. Answers arrive on the main thread, in the frame in which they are polled.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "util/GameSettings.h"

class ConnectServer : public cp::Behaviour {
 public:
  // The settings every new fetcher starts with (the game's settings file, --content-server).
  static void UseSettings(const ContentSettings& settings);
  static const ContentSettings& Settings();

  // Base address of the server, ending with '/' so that versionAPI can follow.
  std::string rootUrl = Settings().rootUrl;
  // Version folder on the server; also part of the cache keys.
  std::string versionAPI = Settings().versionAPI;

  // Fetches `url` (a body of at most `maxBytes`). A transport or HTTP error is logged as
  // "Error: GetDataFromServer - " and the error text, and nothing is called; an empty body is
  // ignored; there is no retry.
  static cp::Routine GetDataFromServer(std::string url, std::function<void(const std::string&)> onGetDataSuccess,
                                       std::size_t maxBytes);
};
