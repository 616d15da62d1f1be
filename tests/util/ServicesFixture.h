#pragma once
// The player's store in memory with the game's key material, a device clock the test sets, the
// game's links, and the diagnostic log captured.
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/os/LocalClock.h"
#include "platform/os/OpenUrl.h"
#include "platform/prefs/Preferences.h"
#include "progress/CPlayerPrefs.h"
#include "util/CUtils.h"
#include "util/GameSettings.h"

namespace servicestest {

// Lines of the diagnostic log while it lives.
class LogCapture {
 public:
  LogCapture() : previous_(spdlog::default_logger()) {
    auto logger = std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_st>(out_));
    logger->set_level(spdlog::level::debug);
    spdlog::set_default_logger(logger);
  }
  ~LogCapture() { spdlog::set_default_logger(previous_); }
  std::string Text() const { return out_.str(); }

 private:
  std::ostringstream out_;
  std::shared_ptr<spdlog::logger> previous_;
};

class Services {
 public:
  Services() {
    const GameSettings settings = LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets"));
    CPlayerPrefs::UseSettings(settings.prefs);
    CPlayerPrefs::useRijndael(true);
    links = settings.links;
    CUtils::UseLinks(links);
    cp::os::SetLocalClock([this] { return now; });
    cp::os::ResetUrlRequests();
  }
  ~Services() {
    cp::os::SetLocalClock(nullptr);
    cp::os::SetBrowser(nullptr);
    CUtils::UseLinks(LinkSettings{});
  }

  // 2026-12-23 10:00 on the device's calendar.
  double now = 1798020000.0;
  LinkSettings links;
  std::unique_ptr<cp::Preferences> store = cp::Preferences::InMemory("a test store");
};

}  // namespace servicestest
