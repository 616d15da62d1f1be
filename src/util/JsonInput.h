#pragma once
// JSON from outside the game: parsing that never throws and short excerpts of values for messages.
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

// Deepest nesting of arrays and objects accepted. The game's files need a handful of levels;
// values nested thousands deep would overflow the stack in the library's recursive operations.
inline constexpr int MAX_JSON_DEPTH = 64;

// Parses `text`. On any fault — bad syntax, a number beyond the range of a double, nesting deeper
// than MAX_JSON_DEPTH — returns nothing and sets `reason` to one line such as
// "not valid JSON (parse error at line 1, column 12: ...)".
std::optional<nlohmann::json> ParseJsonInput(const std::string& text, std::string& reason);

// The value as compact JSON text, cut to at most `max` characters ("..." at the end when cut).
// Costs O(max) however large or deep the value is.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t max = 40);
