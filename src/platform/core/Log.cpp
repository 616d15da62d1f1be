/*
 * Sets up the default spdlog logger, which writes bare messages to stderr from the chosen level
 * up.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>

namespace cp::log {

void Init(bool verbose, bool debug) {
  // spdlog refuses a second logger of the same name, so dropping the old one lets Init run again.
  spdlog::drop("chainpop");
  auto logger = spdlog::stderr_logger_st("chainpop");
  logger->set_pattern("%v");
  logger->set_level(debug ? spdlog::level::debug : verbose ? spdlog::level::info : spdlog::level::warn);
  spdlog::set_default_logger(logger);
}

}  // namespace cp::log
