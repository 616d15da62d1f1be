/*
 * Parses one `prefs` subcommand with CLI11, checks its arguments, opens the store and then lists,
 * reads, sets or deletes values in it. The value type is settled and the new value test-parsed
 * before the store is opened, so a bad argument ends the run without touching the stored data.
 * Reading and writing go through the static CPlayerPrefs calls, while the key list, the deletion
 * check and the save use the store object itself. Results go to stdout and messages to stderr.
 */
#include "chainpop/lib/PrefsCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/core/Log.h"
#include "platform/os/DataDir.h"
#include "platform/prefs/Preferences.h"
#include "progress/CPlayerPrefs.h"
#include "util/GameSettings.h"
#include "util/NumberText.h"

namespace chainpop {

namespace {

constexpr int DONE = 0;
constexpr int FAILED = 1;
constexpr int BAD_ARGUMENTS = 2;

// The order must stay that of the `flags` array in TypeFlags::Chosen, which casts an array index
// to this type. A new type needs an entry at the same place in both, and a higher loop bound.
enum class Type { Int, Float, String, Bool, Double, Long };

// The --int ... --long flags of one subcommand.
struct TypeFlags {
  // One object serves one subcommand, so that flags given to `get` cannot count for `set`.
  bool isInt = false, isFloat = false, isString = false, isBool = false, isDouble = false, isLong = false;

  // CLI11 keeps references to these members, so the object must stay in place until parsing is
  // over. `stringByDefault` changes only the help text; the default itself is applied in
  // RunPrefsCommand.
  void AddTo(CLI::App& command, bool stringByDefault) {
    command.add_flag("--int", isInt, "A 32-bit int");
    command.add_flag("--float", isFloat, "A 32-bit float");
    command.add_flag("--string", isString, stringByDefault ? "A text (the default)" : "A text");
    command.add_flag("--bool", isBool, "A bool (true or false, 1 or 0)");
    command.add_flag("--double", isDouble, "A 64-bit float, stored as plain text");
    command.add_flag("--long", isLong, "A 64-bit int");
  }
  // Tells "no flag" from "several flags", which Chosen reports alike as nothing. `get` needs the
  // difference: the first means string, the second is an error.
  bool Any() const { return isInt || isFloat || isString || isBool || isDouble || isLong; }
  // The one type chosen, or nothing when none or several are.
  std::optional<Type> Chosen() const {
    // With --float and --bool, index 1 sets Float, then index 3 finds a type already chosen and
    // the answer is nothing.
    const bool flags[] = {isInt, isFloat, isString, isBool, isDouble, isLong};
    std::optional<Type> chosen;
    for (int i = 0; i < 6; ++i) {
      if (!flags[i]) continue;
      if (chosen) return std::nullopt;
      chosen = static_cast<Type>(i);
    }
    return chosen;
  }
};

// Only prints; the caller still has to return the exit code.
void Fail(const std::string& message) { std::fprintf(stderr, "chainpop prefs: %s\n", message.c_str()); }

// Tabs, line breaks and other control bytes as escapes, so that one entry stays one line.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the `< 0x20` test
    // below. As unsigned it is 195 and goes through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    // The backslash is doubled so that a real tab (\t) and the two characters backslash and t
    // (\\t) stay distinct in the output.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
      out += buffer;
    } else {
      out += ch;
    }
  }
  return out;
}

// Keys decoded and printed per batch: the output starts at once, and memory stays small.
constexpr std::size_t LIST_BATCH = 4096;

// Prints key, kind, form and value, separated by tabs, for each key. Values that do not decrypt
// are counted and reported on stderr at the end, but the result is still DONE.
int List(const cp::Preferences& store, const std::string& settingsFile) {
  const std::vector<std::string> keys = store.Keys();
  std::size_t undecryptable = 0;
  // 10000 keys make three batches: 0 to 4095, 4096 to 8191 and 8192 to 9999.
  for (std::size_t start = 0; start < keys.size(); start += LIST_BATCH) {
    const std::size_t end = std::min(keys.size(), start + LIST_BATCH);
    // Holds only the string entries of the batch, in key order. `nextText` below steps through the
    // results in step with it, which relies on DecryptValues giving one result per text in the
    // same order. For an int, a string, a float and a string, the last key uses index 1.
    std::vector<std::pair<std::string, std::string>> texts;
    for (std::size_t i = start; i < end; ++i)
      if (const std::string* stored = store.FindString(keys[i])) texts.emplace_back(keys[i], *stored);
    const std::vector<CPlayerPrefs::Decrypted> decoded = CPlayerPrefs::DecryptValues(texts);
    std::size_t nextText = 0;
    for (std::size_t i = start; i < end; ++i) {
      const std::string& key = keys[i];
      std::string kind, form, value;
      // The dereferences rely on the key coming from Keys() and on the store staying unchanged
      // during the listing.
      switch (*store.KindOf(key)) {
        case cp::Preferences::Kind::Int:
          kind = "int", form = "plain", value = NumberText(*store.FindInt(key));
          break;
        case cp::Preferences::Kind::Float:
          kind = "float", form = "plain", value = NumberText(*store.FindFloat(key));
          break;
        case cp::Preferences::Kind::String: {
          kind = "string";
          const CPlayerPrefs::Decrypted& d = decoded[nextText++];
          // Anything that does not decode is shown as it is: plain doubles, the remote-data
          // caches, a damaged value, or cipher text of other key material.
          if (d.problem.empty()) {
            form = "encrypted", value = d.text;
          } else if (CPlayerPrefs::IsUndecryptable(d.problem)) {
            form = "undecryptable", value = texts[nextText - 1].second;
            ++undecryptable;
          } else {
            form = "plain", value = texts[nextText - 1].second;
          }
          break;
        }
      }
      std::printf("%s\t%s\t%s\t%s\n", Escaped(key).c_str(), kind.c_str(), form.c_str(), Escaped(value).c_str());
    }
    // Output to a pipe is usually buffered in blocks, so the flush is what makes a batch show up
    // before the next one is decoded.
    std::fflush(stdout);
  }
  if (undecryptable > 0) {
    Fail(std::to_string(undecryptable) + " value" + (undecryptable == 1 ? " does" : "s do") +
         " not decrypt with the key material of " + settingsFile +
         " (written with another salt?); the game reads them as their defaults");
  }
  return DONE;
}

// `show` is a plain function pointer, so the lambdas passed in must not capture anything. T is
// named at each call because it cannot be deduced from a lambda. The value is printed without the
// escapes List uses, so a text with line breaks comes out as stored.
template <typename T>
int Print(const PrefsRead<T>& read, const std::string& key, std::string (*show)(const T&)) {
  if (read.status == PrefsReadStatus::Absent) {
    Fail("no value under '" + key + "'");
    return FAILED;
  }
  if (read.status == PrefsReadStatus::Unreadable) {
    Fail(read.problem + (CPlayerPrefs::IsUndecryptable(read.problem)
                             ? " (written with the key material of other settings, such as another salt?)"
                             : ""));
    return FAILED;
  }
  std::printf("%s\n", show(read.value).c_str());
  return DONE;
}

// The value is read as the type asked for, not as the kind the store reports. The return after the
// switch is reached only by a value outside the enum.
int Get(const std::string& key, Type type) {
  switch (type) {
    case Type::Int: return Print<int>(CPlayerPrefs::TryGetInt(key), key, [](const int& v) { return NumberText(v); });
    case Type::Long:
      return Print<std::int64_t>(CPlayerPrefs::TryGetLong(key), key, [](const std::int64_t& v) { return NumberText(v); });
    case Type::Float: return Print<float>(CPlayerPrefs::TryGetFloat(key), key, [](const float& v) { return NumberText(v); });
    case Type::Double:
      return Print<double>(CPlayerPrefs::TryGetDouble(key), key,
                           [](const double& v) { return CPlayerPrefs::DoubleToString(v); });
    case Type::Bool:
      return Print<bool>(CPlayerPrefs::TryGetBool(key), key,
                         [](const bool& v) { return std::string(v ? "true" : "false"); });
    case Type::String:
      return Print<std::string>(CPlayerPrefs::TryGetString(key), key, [](const std::string& v) { return v; });
  }
  return FAILED;
}

// Whether `text` reads as `type`; when `write`, also stores it under `key`.
bool Set(const std::string& key, const std::string& text, Type type, bool write) {
  switch (type) {
    case Type::Int: {
      const auto v = ParseNumber<int>(text);
      if (v && write) CPlayerPrefs::SetInt(key, *v);
      return v.has_value();
    }
    case Type::Long: {
      const auto v = ParseNumber<std::int64_t>(text);
      if (v && write) CPlayerPrefs::SetLong(key, *v);
      return v.has_value();
    }
    case Type::Float: {
      const auto v = ParseNumber<float>(text);
      if (v && write) CPlayerPrefs::SetFloat(key, *v);
      return v.has_value();
    }
    case Type::Double: {
      const auto v = ParseNumber<double>(text);
      if (v && write) CPlayerPrefs::SetDouble(key, *v);
      return v.has_value();
    }
    case Type::Bool: {
      // Only these exact spellings count: "True" or "yes" is neither, so the value is refused.
      const bool yes = text == "true" || text == "1";
      const bool no = text == "false" || text == "0";
      if ((yes || no) && write) CPlayerPrefs::SetBool(key, yes);
      return yes || no;
    }
    case Type::String:
      // Every text is a valid string, the empty one included.
      if (write) CPlayerPrefs::SetString(key, text);
      return true;
  }
  return false;
}

// Completes the message "VALUE: '...' is not ...", hence the articles.
const char* TypeName(Type type) {
  switch (type) {
    case Type::Int: return "an int";
    case Type::Long: return "a long";
    case Type::Float: return "a float";
    case Type::Double: return "a double";
    case Type::Bool: return "a bool (true, false, 1 or 0)";
    case Type::String: return "a string";
  }
  return "a value";
}

}  // namespace

int RunPrefsCommand(int argc, char** argv) {
  CLI::App app{"Lists, reads and changes the player's preferences as the game stores them", "chainpop prefs"};
  // Lets global options follow the subcommand, as in `prefs list --plain`. Subcommands take this
  // setting over when they are created, so it must come before add_subcommand.
  app.fallthrough();
  std::string dataDir = cp::DefaultDataDir();
  std::string assetsDir = CHAINPOP_ASSETS_DIR;
  bool plain = false;
  bool verbose = false;
  app.add_option("--data-dir", dataDir, "Where the preferences are kept (default: the XDG data home)");
  app.add_option("--assets-dir", assetsDir, "Built-in assets folder, for settings.json")
      ->check(CLI::ExistingDirectory);
  app.add_flag("--plain", plain, "Read and write with encryption off, as the remote-data caches are kept");
  app.add_flag("--verbose", verbose, "Print the diagnostic log");
  // Exactly one subcommand is required, so one of the parsed() branches below applies.
  app.require_subcommand(1);

  std::string key, value;
  TypeFlags getType, setType;
  CLI::App* list = app.add_subcommand("list", "Every key with its kind, its form and its value (decoded)");
  CLI::App* get = app.add_subcommand("get", "Print the value under KEY (a string unless a type is given)");
  get->add_option("KEY", key, "The key")->required();
  getType.AddTo(*get, true);
  CLI::App* set = app.add_subcommand("set", "Store VALUE under KEY as the given type, and save");
  set->add_option("KEY", key, "The key")->required();
  set->add_option("VALUE", value, "The value")->required();
  setType.AddTo(*set, false);
  CLI::App* remove = app.add_subcommand("delete", "Delete the value under KEY, and save");
  remove->add_option("KEY", key, "The key")->required();

  // argv[1] is "prefs": it stands in for the program name.
  try {
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp is itself a ParseError, so it must be caught first, or asking for help would end
    // as a bad argument. exit() prints the help and gives 0.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    Fail(std::string(e.what()) + " (see chainpop prefs --help)");
    return BAD_ARGUMENTS;
  }
  // `get` without a flag keeps String, and `get --int --bool` ends with nothing. `set` has no
  // default, so leaving the flag out is an error as well. `list` and `delete` do not use the type.
  std::optional<Type> type = Type::String;
  if (get->parsed() && getType.Any()) type = getType.Chosen();
  if (set->parsed()) type = setType.Chosen();
  if (!type) {
    Fail(get->parsed() ? "get: give at most one of --int, --float, --string, --bool, --double, --long"
                       : "set: give exactly one of --int, --float, --string, --bool, --double, --long");
    return BAD_ARGUMENTS;
  }
  // A trial run with `write` false: it only parses, so it can come before the store is open.
  if (set->parsed() && !Set(key, value, *type, false)) {
    Fail("set: VALUE: '" + value + "' is not " + TypeName(*type));
    return BAD_ARGUMENTS;
  }
  cp::log::Init(verbose);

  const std::string file = (std::filesystem::path(dataDir) / cp::Preferences::FILE_NAME).string();
  if ((list->parsed() || get->parsed()) && !dataDir.empty() && !std::filesystem::exists(file)) {
    // Reading creates nothing: a mistyped folder should not gain an empty store.
    Fail("no preferences in " + dataDir);
    return FAILED;
  }
  std::string error;
  // The CPlayerPrefs calls below name no store and rely on this one being open, so `store` has to
  // live until the save.
  auto store = CPlayerPrefs::OpenStore(dataDir, assetsDir, error);
  if (!store) {
    Fail(error);
    return FAILED;
  }
  // A static switch, not an argument, so it has to be set before Get or Set runs.
  CPlayerPrefs::useRijndael(!plain);

  int code = DONE;
  if (list->parsed()) {
    code = List(*store, GameSettingsPath(assetsDir));
  } else if (get->parsed()) {
    code = Get(key, *type);
  } else if (set->parsed()) {
    // The result can be ignored, since the same text and type passed the trial run above.
    Set(key, value, *type, true);
  } else if (remove->parsed()) {
    // Checked first so that a mistyped key is reported and does not pass for a deletion.
    if (!store->HasKey(key)) {
      Fail("no value under '" + key + "'");
      return FAILED;
    }
    CPlayerPrefs::DeleteKey(key);
  }
  // The one save for `set` and `delete`; without pending changes it is skipped. A failed save
  // turns DONE into FAILED even though the change itself went through.
  if (store->HasPendingChanges() && !store->Save()) {
    Fail(store->lastError());
    code = FAILED;
  }
  CPlayerPrefs::useRijndael(true);
  return code;
}

}  // namespace chainpop
