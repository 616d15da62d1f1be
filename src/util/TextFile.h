#pragma once
// Whole text files from outside the game (level files, input scripts, settings), read without
// throwing: a folder, a missing file or a failed read comes back as one line naming the path.
#include <cstddef>
#include <string>

// Longest file read; anything longer is refused rather than swallowed whole.
inline constexpr std::size_t MAX_TEXT_FILE_BYTES = 64u << 20;

// Reads the file at `path` into `text`. On failure returns false and sets `error` to
// "<path>: no such <what>", "<path>: is a directory, not a <what>" or
// "<path>: cannot read the <what> (<reason>)"; `what` is "level file", "script file" ...
bool ReadTextFile(const std::string& path, const std::string& what, std::string& text, std::string& error);

// `text` safe to print on one line: control characters (a NUL, a line break, an escape ...) become
// \n, \t or \xNN and a backslash doubles; everything else, UTF-8 included, stays. Text longer than
// `max` bytes is cut there, with "..." after it.
std::string PrintableText(const std::string& text, std::size_t max = std::string::npos);
