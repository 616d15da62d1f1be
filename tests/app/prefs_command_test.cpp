// `chainpop prefs ...` driven as the executable drives it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chainpop/lib/PrefsCommand.h"
#include "platform/crypto/Crypto.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"
#include "progress/CPlayerPrefs.h"

namespace {

// What one call leaves behind: the exit code and both streams, kept apart so that a test can tell
// results from error messages.
struct Result {
  int code;
  std::string out;
  std::string err;
};

// Each test gets its own fixture and so its own store path. The data folder is only named here,
// not created; the tests that expect nothing to be written rely on that.
class PrefsCommand : public testing::Test {
 protected:
  Result Run(std::vector<std::string> args, bool withDataDir = true) {
    args.insert(args.begin(), {"chainpop", "prefs"});
    // The option goes between "prefs" and the subcommand, as in: chainpop prefs --data-dir X get
    // coins. Tests that place it elsewhere pass false.
    if (withDataDir) args.insert(args.begin() + 2, {"--data-dir", dataDir});
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change from here until the
    // command has returned.
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = chainpop::RunPrefsCommand(static_cast<int>(argv.size()), argv.data());
    Result r{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return r;
  }

  // The row under `key` as the file holds it: kind and value text.
  std::pair<std::string, std::string> Row(const std::string& key) {
    // Reads the table through SQLite itself, past the Preferences class, so a test sees the stored
    // form and not a decoded one. Read-only mode keeps this look from creating or changing the
    // file.
    sqlite3* db = nullptr;
    std::pair<std::string, std::string> row{"(none)", ""};
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      // SQLite owns the column text only until the statement is finalized, so it is copied into
      // strings before that.
      row = {reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
             reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))};
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return row;
  }

  TempDir dir;
  // The initializers build on each other, so dir, dataDir and file must stay declared in this
  // order.
  std::string dataDir = dir / "data";
  std::string file = dataDir + "/" + cp::Preferences::FILE_NAME;
};

TEST_F(PrefsCommand, SetStoresTheEncryptedFormAndGetReadsItBack) {
  const Result set = Run({"set", "coins", "12", "--int"});
  ASSERT_EQ(set.code, 0) << set.err;
  EXPECT_EQ(set.out, "");
  const auto [kind, stored] = Row("coins");
  // The kind is string even with --int, because what is stored is the Base64 text of the encrypted
  // value.
  EXPECT_EQ(kind, "string");
  EXPECT_NE(stored, "12");
  EXPECT_TRUE(cp::crypto::Base64Decode(stored)) << stored;

  const Result get = Run({"get", "coins", "--int"});
  EXPECT_EQ(get.code, 0) << get.err;
  EXPECT_EQ(get.out, "12\n");

  // The game reads what the tool wrote.
  std::string error;
  // Opened with the assets of the source tree: the key material comes from the settings there, and
  // it has to match what the command used for writing.
  auto store = CPlayerPrefs::OpenStore(dataDir, CHAINPOP_SOURCE_DIR "/assets", error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 0), 12);
}

TEST_F(PrefsCommand, EveryTypeRoundTrips) {
  // The values sit where a wrong type would show. 9007199254740993 is 2^53 + 1, which a double
  // can't hold and would turn into ...992; 0.1 as a float would print as 0.10000000149 if it were
  // widened to double; -2147483648 is the smallest int. A bool given as 0 comes back as the word
  // false.
  const struct {
    const char* flag;
    const char* value;
    const char* printed;
  } cases[] = {
      {"--int", "-2147483648", "-2147483648"},
      {"--long", "9007199254740993", "9007199254740993"},
      {"--float", "0.1", "0.1"},
      {"--double", "0.1", "0.1"},
      {"--bool", "true", "true"},
      {"--bool", "0", "false"},
      {"--string", "h\xc3\xa9llo world", "h\xc3\xa9llo world"},
  };
  for (const auto& c : cases) {
    // The same key is used throughout, so each set also replaces a value of another type.
    ASSERT_EQ(Run({"set", "k", c.value, c.flag}).code, 0) << c.flag << " " << c.value;
    const Result get = Run({"get", "k", c.flag});
    EXPECT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(get.out, std::string(c.printed) + "\n") << c.flag;
  }
  // Without a type, the decoded text.
  ASSERT_EQ(Run({"set", "k", "7", "--int"}).code, 0);
  EXPECT_EQ(Run({"get", "k"}).out, "7\n");
}

TEST_F(PrefsCommand, ListShowsEveryKeyWithItsKindFormAndDecodedValue) {
  ASSERT_EQ(Run({"set", "coins", "12", "--int"}).code, 0);
  // This key is stored plain without --plain being given, as the listing below shows.
  ASSERT_EQ(Run({"set", "ask_rate_time", "1.5", "--double"}).code, 0);
  ASSERT_EQ(Run({"set", "note", "two\nlines\tand a tab", "--string"}).code, 0);
  ASSERT_EQ(Run({"--plain", "set", "videoclick", "3", "--int"}).code, 0);
  const Result list = Run({"list"});
  EXPECT_EQ(list.code, 0) << list.err;
  // Rows come sorted by key, not in the order of writing. The newline and tab inside the note are
  // printed as \n and \t, so each entry keeps to one line and four columns.
  EXPECT_EQ(list.out,
            "ask_rate_time\tstring\tplain\t1.5\n"
            "coins\tstring\tencrypted\t12\n"
            "note\tstring\tencrypted\ttwo\\nlines\\tand a tab\n"
            "videoclick\tint\tplain\t3\n");
  EXPECT_EQ(Run({"--plain", "get", "videoclick", "--int"}).out, "3\n");
}

TEST_F(PrefsCommand, DeleteRemovesAndSaves) {
  ASSERT_EQ(Run({"set", "coins", "12", "--int"}).code, 0);
  EXPECT_EQ(Run({"delete", "coins"}).code, 0);
  // Row opens the file anew after the command has returned, so the removal has reached the disk.
  EXPECT_EQ(Row("coins").first, "(none)");
  const Result again = Run({"delete", "coins"});
  EXPECT_EQ(again.code, 1);
  EXPECT_EQ(again.err, "chainpop prefs: no value under 'coins'\n");
}

TEST_F(PrefsCommand, ReadsThatCannotBeDoneFailWithOneLine) {
  // Nothing there yet: reading creates nothing.
  Result r = Run({"get", "coins", "--int"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "chainpop prefs: no preferences in " + dataDir + "\n");
  EXPECT_FALSE(std::filesystem::exists(dataDir));

  // The store now exists but lacks coins, which gives a different message from the missing store
  // above. The entry name decodes well but is no int, the third way to fail.
  ASSERT_EQ(Run({"set", "name", "twelve", "--string"}).code, 0);
  r = Run({"get", "coins", "--int"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "chainpop prefs: no value under 'coins'\n");
  r = Run({"get", "name", "--int"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("'name'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("not an int"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(PrefsCommand, BadArgumentsExitWithTwoAndOneLine) {
  // Covers a missing or unknown subcommand, missing, doubled and contradicting arguments, trailing
  // characters (12x), a number above the int limit of 2147483647, and an assets folder that does
  // not exist. Usage errors exit with 2, while well-formed requests that can't be met exit with 1.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"get"},
      {"set", "coins", "12"},
      {"set", "coins", "12", "--int", "--string"},
      {"set", "coins", "12x", "--int"},
      {"set", "coins", "99999999999", "--int"},
      {"set", "flag", "yes", "--bool"},
      {"get", "coins", "--int", "--float"},
      {"list", "--unknown"},
      {"--assets-dir", "/no/such/folder", "list"},
  };
  for (const auto& args : cases) {
    const Result r = Run(args);
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_EQ(r.code, 2) << joined;
    // rfind with position 0 can only match at the start, so this tests for the prefix.
    EXPECT_EQ(r.err.rfind("chainpop prefs: ", 0), 0u) << joined << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << joined << ": " << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dataDir));  // nothing was written
}

TEST_F(PrefsCommand, ValuesOfOtherKeyMaterialAreShownAsUndecryptableAndCounted) {
  ASSERT_EQ(Run({"set", "coins", "12", "--int"}).code, 0);
  ASSERT_EQ(Run({"set", "music_enabled", "false", "--bool"}).code, 0);
  ASSERT_EQ(Run({"set", "ask_rate_time", "1.5", "--double"}).code, 0);
  // The same game with another salt in its settings.
  const std::string assets = dir / "assets";
  std::filesystem::create_directories(assets);
  nlohmann::json settings;
  std::ifstream(CHAINPOP_SOURCE_DIR "/assets/settings.json") >> settings;
  // One more on the salt is enough to change the key; the other settings stay as they are.
  settings["prefs"]["salt"] = settings["prefs"]["salt"].get<std::int64_t>() + 1;
  std::ofstream(assets + "/settings.json") << settings.dump();

  // Listing still succeeds. The warning counts 2 because coins and music_enabled are encrypted,
  // while the plain ask_rate_time needs no key.
  const Result list = Run({"--assets-dir", assets, "list"});
  EXPECT_EQ(list.code, 0);
  EXPECT_NE(list.out.find("ask_rate_time\tstring\tplain\t1.5\n"), std::string::npos) << list.out;
  // Where decoding fails, the stored text itself is shown, so it must equal what the file holds.
  EXPECT_NE(list.out.find("coins\tstring\tundecryptable\t" + Row("coins").second + "\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("music_enabled\tstring\tundecryptable\t"), std::string::npos) << list.out;
  EXPECT_EQ(list.err, "chainpop prefs: 2 values do not decrypt with the key material of " + assets +
                          "/settings.json (written with another salt?); the game reads them as their defaults\n");
  const Result get = Run({"--assets-dir", assets, "get", "coins", "--int"});
  EXPECT_EQ(get.code, 1);
  EXPECT_NE(get.err.find("another salt"), std::string::npos) << get.err;
}

TEST_F(PrefsCommand, AStoreThatCannotBeWrittenIsReadAndRefusesChangesWithOneLine) {
  ASSERT_EQ(Run({"set", "coins", "12", "--int"}).code, 0);
  // A folder where SQLite's shared-memory file should be: reads work, writes cannot.
  std::filesystem::remove(file + "-shm");
  std::filesystem::create_directory(file + "-shm");
  EXPECT_EQ(Run({"get", "coins", "--int"}).out, "12\n");
  EXPECT_EQ(Run({"list"}).out, "coins\tstring\tencrypted\t12\n");
  const Result set = Run({"set", "coins", "13", "--int"});
  EXPECT_EQ(set.code, 1);
  EXPECT_NE(set.err.find("cannot save the preferences: opened read-only ('" + file + "-shm' is not a file"),
            std::string::npos)
      << set.err;
  EXPECT_EQ(std::count(set.err.begin(), set.err.end(), '\n'), 1) << set.err;
  std::filesystem::remove(file + "-shm");
  // With the folder gone the store opens as before, and still holds 12: the refused 13 left no
  // trace.
  EXPECT_EQ(Run({"get", "coins", "--int"}).out, "12\n");
}

TEST_F(PrefsCommand, TheDataFolderMayFollowTheSubcommand) {
  // Passing false keeps Run from adding the option in front; the get below uses the usual place
  // and must find the same store.
  ASSERT_EQ(Run({"set", "coins", "5", "--int", "--data-dir", dataDir}, false).code, 0);
  EXPECT_EQ(Run({"get", "coins", "--int"}).out, "5\n");
}

}  // namespace
