#pragma once
// The diagnostic log: plain lines, quiet unless verbose.
#include <spdlog/spdlog.h>

namespace cp::log {

// Sets up the log: warnings and errors only; with `verbose` the info lines too; with `debug` also
// the debug lines, some of which come every frame.
void Init(bool verbose, bool debug = false);

template <typename... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::info(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::warn(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::error(fmt, std::forward<Args>(args)...);
}

}  // namespace cp::log
