#include "util/JsonInput.h"

#include <nlohmann/json.hpp>

#include "util/TextFile.h"

namespace {

using nlohmann::json;

// Where the text first nests deeper than MAX_JSON_DEPTH ("line 1, column 66"), if it does.
// Brackets inside strings do not count.
std::optional<std::string> TooDeep(const std::string& text) {
  int depth = 0;
  bool inString = false;
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\n') line += 1, lineStart = i + 1;
    if (inString) {
      if (ch == '\\') ++i;
      else if (ch == '"') inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > MAX_JSON_DEPTH)
        return "line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1);
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

// The library's message without its "[json.exception.kind.nnn] " tag.
std::string Untagged(const char* what) {
  std::string text = what;
  if (text.rfind("[json.exception.", 0) == 0) {
    const std::size_t end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  return PrintableText(text);
}

// Appends the value's text until `out` holds more than `budget` characters. Every level of
// nesting writes a bracket first, so the recursion stops within `budget` levels.
void Append(const json& value, std::string& out, std::size_t budget) {
  if (out.size() > budget) return;
  if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const json& item : value) {
      if (out.size() > budget) return;
      if (!first) out += ',';
      first = false;
      Append(item, out, budget);
    }
    out += ']';
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (out.size() > budget) return;
      if (!first) out += ',';
      first = false;
      out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace);
      out += ':';
      Append(it.value(), out, budget);
    }
    out += '}';
  } else if (value.is_string() && value.get_ref<const std::string&>().size() > budget) {
    // Only the front of a long string is shown.
    const std::string& s = value.get_ref<const std::string&>();
    out += json(s.substr(0, budget)).dump(-1, ' ', false, json::error_handler_t::replace);
  } else {
    out += value.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

}  // namespace

std::optional<json> ParseJsonInput(const std::string& text, std::string& reason) {
  if (const auto at = TooDeep(text)) {
    reason = "not valid JSON (nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " arrays or objects at " +
             *at + ")";
    return std::nullopt;
  }
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    reason = "not valid JSON (" + Untagged(e.what()) + ")";
  } catch (const json::exception& e) {
    // A number beyond the range of a double, for one.
    reason = "not valid JSON (" + Untagged(e.what()) + ")";
  }
  return std::nullopt;
}

std::string JsonExcerpt(const json& value, std::size_t max) {
  if (max < 4) max = 4;
  std::string text;
  Append(value, text, max);
  if (text.size() <= max) return text;
  std::size_t cut = max - 3;
  // Never split a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}
