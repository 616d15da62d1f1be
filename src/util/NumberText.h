#pragma once
// Numbers as the shortest text that reads back to the same value, and back: the form the player's
// preferences store numbers in.
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

template <typename T>
std::string NumberText(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The whole text as a number of type T, in the format NumberText writes; nothing otherwise.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}
