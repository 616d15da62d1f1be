// Broken files from outside — level files, input scripts, the settings — as the executable meets
// them: one line that names the file, the field and what was expected, and an exit code; never a
// crash or a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppHarness.h"

namespace {

namespace fs = std::filesystem;

// Which file of a run the text goes to.
enum class Reader { Level, Script, Settings, PrefsSettings };

struct Result {
  int code;
  std::string firstLine;
};

// Writes `text` where `reader` looks (a directory instead when `text` is DIRECTORY), runs the
// game on it and returns the exit code and the first line on standard error.
const std::string DIRECTORY = "(a directory)";

Result RunOn(Reader reader, const std::string& text, const fs::path& dir, std::string& file) {
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  file = (dir / (reader == Reader::Level    ? "Level_1.json"
                 : reader == Reader::Script ? "script.json"
                                            : "settings.json"))
             .string();
  if (text == DIRECTORY) fs::create_directories(file);
  else std::ofstream(file, std::ios::binary) << text;
  const std::string data = (dir / "data").string();
  std::vector<std::string> args;
  switch (reader) {
    case Reader::Level: args = {"--headless", "--level", "1", "--levels-dir", dir.string(), "--data-dir", data}; break;
    case Reader::Script: args = {"--headless", "--seconds", "0.2", "--level", "1", "--script", file, "--data-dir", data}; break;
    case Reader::Settings: args = {"--headless", "--seconds", "0", "--assets-dir", dir.string(), "--data-dir", data}; break;
    case Reader::PrefsSettings: args = {"prefs", "--assets-dir", dir.string(), "--data-dir", data, "set", "coins", "3", "--int"}; break;
  }
  testing::internal::CaptureStderr();
  const int code = apptest::RunMain(args);
  const std::string err = testing::internal::GetCapturedStderr();
  return {code, err.substr(0, err.find('\n'))};
}

std::string Nested(int depth, const std::string& inside = "") {
  return std::string(static_cast<std::size_t>(depth), '[') + inside + std::string(static_cast<std::size_t>(depth), ']');
}

const std::string PATH = R"("paths": [{"nodes": [[0, 0], [1, 1], [2, 0]]}])";
const std::string SALT = R"("derivationSalt": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13])";

TEST(BadFiles, AreRefusedWithTheFileTheFieldAndWhatWasExpected) {
  struct Case {
    Reader reader;
    std::string text;
    int code;
    std::string line;  // "{file}" stands for the file's path
  };
  const std::string keys = "Escape, Back, Enter, Space, Left, Right, Up or Down";
  const Case cases[] = {
      // A number beyond the range of a double.
      {Reader::Level, "{" + PATH + R"(, "speed": 1e400})", 2, "chainpop: {file}: not valid JSON (number overflow parsing '1e400')"},
      {Reader::Script, R"([{"t": 1e400, "up": true}])", 2,
       "chainpop: {file}: not valid JSON (number overflow parsing '1e400'): expected an array of events"},
      {Reader::Settings, R"({"prefs": {"salt": 1e400, )" + SALT + "}}", 2,
       "chainpop: {file}: not valid JSON (number overflow parsing '1e400')"},
      // Nesting deep enough to overflow the stack of a recursive walk.
      {Reader::Level, R"({"paths": )" + Nested(30000) + "}", 2,
       "chainpop: {file}: not valid JSON (nested deeper than 64 arrays or objects at line 1, column 74)"},
      {Reader::Script, Nested(30000), 2,
       "chainpop: {file}: not valid JSON (nested deeper than 64 arrays or objects at line 1, column 65): expected an "
       "array of events"},
      {Reader::Settings, R"({"prefs": {"salt": )" + Nested(30000) + ", " + SALT + "}}", 2,
       "chainpop: {file}: not valid JSON (nested deeper than 64 arrays or objects at line 1, column 82)"},
      // A value found is shown as a short excerpt.
      {Reader::Settings, R"({"prefs": {"salt": )" + Nested(60, "1") + ", " + SALT + "}}", 2,
       "chainpop: {file}: prefs.salt: expected an integer from -2147483648 to 2147483647, found " +
           std::string(37, '[') + "..."},
      // A directory where the file should be.
      {Reader::Level, DIRECTORY, 2, "chainpop: {file}: is a directory, not a level file"},
      {Reader::Script, DIRECTORY, 2, "chainpop: {file}: is a directory, not a script file"},
      {Reader::Settings, DIRECTORY, 2, "chainpop: {file}: is a directory, not a settings file"},
      {Reader::PrefsSettings, DIRECTORY, 1, "chainpop prefs: {file}: is a directory, not a settings file"},
      // A wave longer than a path can hold.
      {Reader::Level, "{" + PATH + R"(, "attacks": [{"ballFrom": 0, "ballTo": 2147483647}]})", 2,
       "chainpop: {file}: attacks[0].ballTo: expected a count from 0 to 1000, found 2147483647"},
      // Script values: the names a key takes, numbers and names as written, control characters escaped.
      {Reader::Script, R"([{"t": 1, "key": "F13"}])", 2,
       "chainpop: {file}: event 0: 'key' must name a key (" + keys + "), found \"F13\""},
      {Reader::Script, R"([{"t": 1, "booster": 18446744073709551615}])", 2,
       "chainpop: {file}: event 0: 'booster' expects a booster id, found 18446744073709551615"},
      {Reader::Script, R"([{"t": 1, "a\u0000\u001b\n": 1}])", 2,
       "chainpop: {file}: event 0: unknown event 'a\\x00\\x1B\\n' (expected down, move, up, tap, key, hold, booster, "
       "click, background, scroll or waitNet)"},
      {Reader::Script, R"([{"t": 0.1, "click": "Pause\u0000Button"}])", 0,
       "script: 'click' event at t=0.1 failed: no active, interactable button named 'Pause\\x00Button'"},
  };
  const fs::path dir = apptest::TempDir("chainpop-bad-files-");
  for (const Case& c : cases) {
    std::string file;
    const Result r = RunOn(c.reader, c.text, dir, file);
    std::string line = c.line;
    if (const auto at = line.find("{file}"); at != std::string::npos) line.replace(at, 6, file);
    EXPECT_EQ(r.code, c.code) << c.text.substr(0, 80);
    EXPECT_EQ(r.firstLine, line) << c.text.substr(0, 80);
  }
  fs::remove_all(dir);
}

}  // namespace
