// The player's preferences: typed values, the encrypted form, tampered values, development switches.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "platform/crypto/Crypto.h"
#include "platform/prefs/FaultVfs.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"
#include "platform/scene/Engine.h"
#include "progress/CPlayerPrefs.h"
#include "progress/DevelopmentOnly.h"

namespace {

using cp::Preferences;

// Collects the log lines of the test.
class LogCapture {
 public:
  // Swaps the global default logger for one that writes to out_. While the object lives, lines
  // sent to the default logger land here and not on the console.
  LogCapture() : previous_(spdlog::default_logger()) {
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_st>(out_)));
  }
  // The old logger returns before the members are destroyed, so the default logger does not keep a
  // sink on a dead stream.
  ~LogCapture() { spdlog::set_default_logger(previous_); }
  // Counts line breaks, so a message that itself contained a break would count as more than one
  // line.
  int Lines() const {
    const std::string text = out_.str();
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
  std::string Text() const { return out_.str(); }

 private:
  std::ostringstream out_;
  std::shared_ptr<spdlog::logger> previous_;
};

// CPlayerPrefs is not handed the store: opening a Preferences is what gives it one, and resetting
// the pointer leaves it without. Tests use store directly to see or plant what lies beneath the
// typed calls.
class PlayerPrefs : public testing::Test {
 protected:
  // Settings and the encryption switch are static state shared with other tests, so both are set
  // afresh here rather than assumed.
  void SetUp() override {
    settings = LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets"));
    CPlayerPrefs::UseSettings(settings.prefs);
    CPlayerPrefs::useRijndael(true);
    std::string error;
    store = Preferences::Open(dir / "p.sqlite3", error);
    ASSERT_TRUE(store) << error;
  }
  // Some tests switch encryption off, and a failed ASSERT can leave a test before it switches it
  // back on.
  void TearDown() override { CPlayerPrefs::useRijndael(true); }

  // What the engine holds under the key as text, or "(not a string)".
  std::string Stored(const std::string& key) const {
    // FindString gives null when there is no text under the key. The placeholder lets a comparison
    // fail with a readable message where a null pointer would crash.
    const std::string* text = store->FindString(key);
    return text != nullptr ? *text : "(not a string)";
  }

  // Declared before store and so destroyed after it: the database is closed before its folder
  // object goes.
  TempDir dir;
  GameSettings settings;
  std::unique_ptr<Preferences> store;
};

TEST_F(PlayerPrefs, AbsentKeysReadAsTheDefaultAndZeroIsAValue) {
  EXPECT_EQ(CPlayerPrefs::GetInt("k", 7), 7);
  EXPECT_EQ(CPlayerPrefs::GetInt("k"), 0);
  EXPECT_EQ(CPlayerPrefs::GetString("k", "d"), "d");
  EXPECT_EQ(CPlayerPrefs::GetLong("k", -3), -3);
  EXPECT_EQ(CPlayerPrefs::GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(CPlayerPrefs::GetDouble("k", 5.5), 5.5);
  EXPECT_TRUE(CPlayerPrefs::GetBool("k", true));
  EXPECT_EQ(CPlayerPrefs::TryGetInt("k").status, PrefsReadStatus::Absent);

  // A stored 0 must not be mistaken for a missing key: the read below passes 7 as the default and
  // still gets 0.
  CPlayerPrefs::SetInt("k", 0);
  EXPECT_TRUE(CPlayerPrefs::HasKey("k"));
  EXPECT_EQ(CPlayerPrefs::GetInt("k", 7), 0);
}

TEST_F(PlayerPrefs, EncryptedIntsAreBase64TextAndReadBack) {
  CPlayerPrefs::SetInt("coins", 12);
  ASSERT_EQ(store->KindOf("coins"), Preferences::Kind::String);
  const std::string stored = Stored("coins");
  EXPECT_NE(stored, "12");
  // Decoding shows that the text is well-formed Base64, and gives the cipher's length in bytes.
  const auto cipher = cp::crypto::Base64Decode(stored);
  ASSERT_TRUE(cipher);
  EXPECT_EQ(cipher->size(), 16u);  // "12" in UTF-16 is 4 bytes, padded to one block
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 0), 12);

  // One key, one text; another key, another text; another salt, another text.
  CPlayerPrefs::SetInt("coins", 12);
  EXPECT_EQ(Stored("coins"), stored);
  CPlayerPrefs::SetInt("coins_2", 12);
  EXPECT_NE(Stored("coins_2"), stored);
  CPlayerPrefs::setSalt(settings.prefs.salt + 1);
  EXPECT_NE(CPlayerPrefs::EncryptValue("coins", "12"), stored);
  CPlayerPrefs::setSalt(settings.prefs.salt);
  PrefsSettings other = settings.prefs;
  // Flips the lowest bit of the last of the 13 salt bytes. The key name and the numeric salt stay
  // the same, so a cipher cached by those two alone would give the old text and fail the check
  // below.
  other.derivationSalt[12] ^= 1;
  CPlayerPrefs::UseSettings(other);  // the cached cipher of the key must not outlive its key material
  EXPECT_NE(CPlayerPrefs::EncryptValue("coins", "12"), stored);
  CPlayerPrefs::UseSettings(settings.prefs);
  EXPECT_EQ(CPlayerPrefs::EncryptValue("coins", "12"), stored);
}

TEST_F(PlayerPrefs, BoolsAreTheIntOne) {
  CPlayerPrefs::SetBool("b", true);
  EXPECT_TRUE(CPlayerPrefs::GetBool("b", false));
  EXPECT_EQ(CPlayerPrefs::GetInt("b"), 1);
  CPlayerPrefs::SetBool("b", false);
  EXPECT_FALSE(CPlayerPrefs::GetBool("b", true));
  // Only the integer 1 reads as true. A stored 2 is readable, so it gives false and not the
  // default, which is true here.
  CPlayerPrefs::SetInt("b", 2);
  EXPECT_FALSE(CPlayerPrefs::GetBool("b", true));
}

// Doubles bypass encryption: the same text is stored with the switch on and off, so they can be
// read whichever way it is set.
TEST_F(PlayerPrefs, DoublesArePlainRoundTripTextWhateverTheSwitch) {
  CPlayerPrefs::SetDouble("d", 0.1);
  EXPECT_EQ(Stored("d"), "0.1");
  CPlayerPrefs::useRijndael(false);
  CPlayerPrefs::SetDouble("d_off", 0.1);
  EXPECT_EQ(Stored("d_off"), "0.1");
  CPlayerPrefs::useRijndael(true);

  // An empty text counts as 0.0 for a double, not as unreadable, so the default of 5.5 is not
  // used. Ints differ: an empty text there gives the default.
  store->SetString("empty", "");
  EXPECT_EQ(CPlayerPrefs::GetDouble("empty", 5.5), 0.0);
  EXPECT_EQ(CPlayerPrefs::StringToDouble(""), 0.0);

  EXPECT_EQ(CPlayerPrefs::DoubleToString(1.0 / 3.0), "0.33333333333333331");  // 15 digits do not suffice
  EXPECT_EQ(CPlayerPrefs::DoubleToString(1e300), "1e+300");
  EXPECT_EQ(CPlayerPrefs::DoubleToString(-2.5), "-2.5");
  // Every double comes back identical, the odd ones included.
  std::mt19937_64 bits(42);
  // Random bit patterns reach subnormals, huge values and infinities that a range of ordinary
  // numbers would miss. The fixed seed makes a failure repeatable.
  for (int i = 0; i < 20000; ++i) {
    double value = 0;
    const std::uint64_t raw = bits();
    std::memcpy(&value, &raw, sizeof value);
    // NaN compares unequal even to itself, so the equality check would fail on a correct round
    // trip.
    if (std::isnan(value)) continue;
    ASSERT_EQ(CPlayerPrefs::StringToDouble(CPlayerPrefs::DoubleToString(value)), value)
        << CPlayerPrefs::DoubleToString(value);
  }
  for (const double v : {0.0, -0.0, 5e-324, std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity()}) {
    CPlayerPrefs::SetDouble("d", v);
    EXPECT_EQ(CPlayerPrefs::GetDouble("d", 1.0), v);
    // -0.0 == 0.0 holds, so the comparison above cannot notice a lost minus sign. The sign bit
    // can.
    EXPECT_EQ(std::signbit(CPlayerPrefs::GetDouble("d", 1.0)), std::signbit(v));
  }
}

TEST_F(PlayerPrefs, EveryTypeRoundTripsWithEncryptionOnAndOffAndAfterReopening) {
  // The last text needs its explicit length of 10 (3 + 1 + 6), since a constructor without it
  // would stop at the NUL and test just "nul".
  const std::string texts[] = {"", "a", "h\xc3\xa9llo \xe2\x82\xac", "\xf0\x9f\x98\x80 astral", std::string(300, 'z'),
                               std::string("nul\0inside", 10)};
  for (const bool encrypted : {true, false}) {
    SCOPED_TRACE(encrypted ? "encrypted" : "plain");
    CPlayerPrefs::useRijndael(encrypted);
    // Clears the first pass's entries, so the plain pass cannot succeed on values left by the
    // encrypted one.
    CPlayerPrefs::DeleteAll();
    for (const int v : {INT_MIN, -1, 0, 7, INT_MAX}) {
      CPlayerPrefs::SetInt("i" + std::to_string(v), v);
    }
    for (const std::int64_t v : {std::numeric_limits<std::int64_t>::min(), std::int64_t{1} << 40,
                                 std::numeric_limits<std::int64_t>::max()}) {
      CPlayerPrefs::SetLong("l" + std::to_string(v), v);
    }
    // 1e-45f becomes the smallest subnormal and 3.4028235e38f the largest finite float. 16777217
    // is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 before it is
    // stored.
    const float floats[] = {0.1f, -0.0f, 1e-45f, 3.4028235e38f, std::numeric_limits<float>::infinity(), 16777217.0f};
    for (std::size_t n = 0; n < std::size(floats); ++n) CPlayerPrefs::SetFloat("f" + std::to_string(n), floats[n]);
    for (std::size_t n = 0; n < std::size(texts); ++n) CPlayerPrefs::SetString("s" + std::to_string(n), texts[n]);
    ASSERT_TRUE(CPlayerPrefs::Save());
    // The old store is closed before the new one opens on the same file, so the reads below come
    // from disk and not from memory.
    store.reset();
    std::string error;
    store = Preferences::Open(dir / "p.sqlite3", error);
    ASSERT_TRUE(store) << error;

    // The default 99 is in none of the value lists, so a missing or unreadable entry shows up as a
    // mismatch.
    for (const int v : {INT_MIN, -1, 0, 7, INT_MAX}) EXPECT_EQ(CPlayerPrefs::GetInt("i" + std::to_string(v), 99), v);
    for (const std::int64_t v : {std::numeric_limits<std::int64_t>::min(), std::int64_t{1} << 40,
                                 std::numeric_limits<std::int64_t>::max()}) {
      EXPECT_EQ(CPlayerPrefs::GetLong("l" + std::to_string(v), 99), v);
    }
    for (std::size_t n = 0; n < std::size(floats); ++n) {
      const float got = CPlayerPrefs::GetFloat("f" + std::to_string(n), 99.0f);
      EXPECT_EQ(got, floats[n]);
      EXPECT_EQ(std::signbit(got), std::signbit(floats[n]));
    }
    for (std::size_t n = 0; n < std::size(texts); ++n) EXPECT_EQ(CPlayerPrefs::GetString("s" + std::to_string(n), "?"), texts[n]);
    // The round trip alone would pass even if the switch did nothing. The stored kind shows that
    // it took effect: text when encrypted, a native int when plain.
    EXPECT_EQ(store->KindOf("i7"), encrypted ? Preferences::Kind::String : Preferences::Kind::Int);
  }
}

// Encrypted values are encrypted when their stored text is first needed: until then they read back
// as decrypting would give them, and what is stored and saved is the same text as ever.
TEST_F(PlayerPrefs, ValuesReadBackBeforeTheyAreEncryptedAndSaveTheSameText) {
  // The byte ff cannot occur in UTF-8. It has no UTF-16 form, so it comes back as U+FFFD, whose
  // UTF-8 bytes are ef bf bd.
  const std::string notUtf8 = "caf\xc3\xa9 \xff";
  CPlayerPrefs::SetString("name", notUtf8);
  CPlayerPrefs::SetInt("coins", 12);
  CPlayerPrefs::SetInt("replaced", 1);
  CPlayerPrefs::SetInt("deleted", 1);
  // A non-null result shows that the value is still waiting to be encrypted, so the reads below
  // are answered from the waiting text.
  ASSERT_NE(store->FindUnencoded("name"), nullptr);
  EXPECT_EQ(CPlayerPrefs::GetString("name"), "caf\xc3\xa9 \xef\xbf\xbd");  // the stray byte, replaced
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 0), 12);
  // Writes straight to the store and so past CPlayerPrefs. The waiting 1 must be discarded, or the
  // next save would encrypt it over the 5.
  store->SetInt("replaced", 5);
  store->DeleteKey("deleted");
  EXPECT_EQ(store->FindUnencoded("replaced"), nullptr);

  ASSERT_TRUE(CPlayerPrefs::Save());
  // Saving needs the stored text, so it encrypts what was waiting and leaves nothing unencoded.
  EXPECT_EQ(store->FindUnencoded("coins"), nullptr);
  store.reset();
  std::string error;
  store = Preferences::Open(dir / "p.sqlite3", error);
  ASSERT_TRUE(store) << error;
  // The expected text is made from the original bytes with the stray one still in them, so late
  // encryption must match encrypting at once.
  EXPECT_EQ(Stored("name"), CPlayerPrefs::EncryptValue("name", notUtf8));
  EXPECT_EQ(Stored("coins"), CPlayerPrefs::EncryptValue("coins", "12"));
  EXPECT_EQ(CPlayerPrefs::GetString("name"), "caf\xc3\xa9 \xef\xbf\xbd");
  EXPECT_EQ(store->FindInt("replaced"), 5);
  EXPECT_FALSE(store->HasKey("deleted"));
}

TEST_F(PlayerPrefs, DeleteAllThenSaveLeavesEveryKeyAbsent) {
  CPlayerPrefs::SetInt("coins", 30);
  CPlayerPrefs::SetDouble("ask_rate_time", 1.5);
  ASSERT_TRUE(CPlayerPrefs::Save());
  CPlayerPrefs::DeleteAll();
  // The first save put both keys in the file, so the deletion has to be saved as well. Otherwise
  // they would return on reopening.
  ASSERT_TRUE(CPlayerPrefs::Save());
  store.reset();
  std::string error;
  store = Preferences::Open(dir / "p.sqlite3", error);
  EXPECT_FALSE(CPlayerPrefs::HasKey("coins"));
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 10);
  EXPECT_EQ(CPlayerPrefs::GetDouble("ask_rate_time", 0.0), 0.0);
}

// A bad stored text never stops the game: the typed getters give the default, the entry stays,
// one line is logged; the TryGet forms say what is wrong.
TEST_F(PlayerPrefs, TamperedValuesReadAsTheDefaultAndStay) {
  CPlayerPrefs::SetInt("coins", 12);
  // Same number under another key: its cipher text is well formed but belongs to a different key,
  // which one of the cases below relies on.
  CPlayerPrefs::SetInt("other", 12);
  const std::string good = Stored("coins");
  std::string flippedFirst = good, flippedLast = good, flippedMiddle = good;
  // Picks 'B' when the character is already 'A', so the text is sure to differ from the good one.
  flippedFirst[0] = flippedFirst[0] == 'A' ? 'B' : 'A';
  flippedMiddle[good.size() / 2] = flippedMiddle[good.size() / 2] == 'A' ? 'B' : 'A';
  // 16 bytes make 24 characters, so this is index 21, the last digit before the padding. It
  // carries two data bits and four spare zero bits. If it was 'A', the change to 'B' touches spare
  // bits alone, and the text must still be refused.
  flippedLast[good.size() - 3] = flippedLast[good.size() - 3] == 'A' ? 'B' : 'A';  // before the "=="
  // The cases fail at different stages. Cutting 4 of the 24 characters leaves 15 bytes, less than
  // a cipher block; "twelve" decrypts well but is no number; 3000000000 is a number above the int
  // limit of 2147483647.
  const struct {
    const char* name;
    std::string stored;
  } cases[] = {
      {"first character changed", flippedFirst},
      {"middle character changed", flippedMiddle},
      {"last digit changed", flippedLast},
      {"truncated by a block of text", good.substr(0, good.size() - 4)},
      {"truncated by one character", good.substr(0, good.size() - 1)},
      {"two texts joined", good + good},
      {"not Base64", "not base64 at all!"},
      {"empty", ""},
      {"plain number", "12"},
      {"copied from another key", Stored("other")},
      {"decrypts, but not a number", CPlayerPrefs::EncryptValue("coins", "twelve")},
      {"decrypts, but too large for an int", CPlayerPrefs::EncryptValue("coins", "3000000000")},
      {"decrypts, with spaces", CPlayerPrefs::EncryptValue("coins", " 12")},
      {"odd number of bytes", cp::crypto::Base64Encode(std::vector<std::uint8_t>(15, 'x'))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store->SetString("coins", c.stored);
    // A new capture for each case. Three typed reads follow and may log one line between them, yet
    // the next case must log again though the key is the same, because its stored text has
    // changed.
    LogCapture log;
    EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 10);
    EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 10);
    // An unreadable value gives the default, here true, unlike a readable integer other than 1,
    // which gives false.
    EXPECT_TRUE(CPlayerPrefs::GetBool("coins", true));
    EXPECT_EQ(log.Lines(), 1) << log.Text();
    EXPECT_NE(log.Text().find("'coins'"), std::string::npos) << log.Text();
    // Reading must not repair or remove the entry: the bad text is still there after the failed
    // reads.
    EXPECT_EQ(Stored("coins"), c.stored);
    const PrefsRead<int> read = CPlayerPrefs::TryGetInt("coins");
    EXPECT_EQ(read.status, PrefsReadStatus::Unreadable);
    EXPECT_NE(read.problem.find("'coins'"), std::string::npos) << read.problem;
  }
  // Other types read the same way.
  store->SetString("t", "@@@@");
  EXPECT_EQ(CPlayerPrefs::GetString("t", "d"), "d");
  EXPECT_EQ(CPlayerPrefs::GetLong("t", 4), 4);
  EXPECT_EQ(CPlayerPrefs::GetFloat("t", 0.5f), 0.5f);
  EXPECT_EQ(CPlayerPrefs::TryGetString("t").status, PrefsReadStatus::Unreadable);
  // The number that was too large for an int fits in 64 bits, so the range check belongs to the
  // type being read and not to the stored text.
  store->SetString("t", CPlayerPrefs::EncryptValue("t", "3000000000"));
  EXPECT_EQ(CPlayerPrefs::GetLong("t", 4), 3000000000);
  store->SetString("d", "not a number");
  EXPECT_EQ(CPlayerPrefs::GetDouble("d", 2.5), 2.5);
  EXPECT_EQ(CPlayerPrefs::TryGetDouble("d").status, PrefsReadStatus::Unreadable);
  // StringToDouble takes no default and falls back to 0.0. GetDouble above tells the bad text
  // apart and returns its caller's 2.5.
  EXPECT_EQ(CPlayerPrefs::StringToDouble("not a number"), 0.0);
}

TEST_F(PlayerPrefs, ValuesOfAnotherSaltAreReportedOnceForTheWholeStore) {
  for (int i = 0; i < 20; ++i) CPlayerPrefs::SetInt("num_star_level_" + std::to_string(i), 3);
  CPlayerPrefs::SetBool("music_enabled", false);
  PrefsSettings other = settings.prefs;
  // One step in the salt changes the derived key of all the entries, so the whole store becomes
  // unreadable at once.
  other.salt += 1;
  CPlayerPrefs::UseSettings(other);
  LogCapture log;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(CPlayerPrefs::GetInt("num_star_level_" + std::to_string(i), 0), 0);
  EXPECT_TRUE(CPlayerPrefs::GetBool("music_enabled", true));
  // One warning that says what probably happened; each key once in the verbose log.
  const std::string text = log.Text();
  // Twenty ints and one bool make 21 keys and 21 lines. With one warning among them, the other 20
  // lines must be at another level.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21) << text;
  std::size_t warnings = 0;
  // Counts the level name that spdlog's default pattern puts in brackets. Searching on from at + 1
  // keeps the loop from finding the same match again.
  for (std::size_t at = text.find("[warning]"); at != std::string::npos; at = text.find("[warning]", at + 1)) ++warnings;
  EXPECT_EQ(warnings, 1u) << text;
  EXPECT_NE(text.find("was the key material in the settings changed"), std::string::npos) << text;
  // With the old salt back the values read again, so the failed reads under the wrong salt did not
  // damage them.
  CPlayerPrefs::UseSettings(settings.prefs);
  EXPECT_EQ(CPlayerPrefs::GetInt("num_star_level_7", 0), 3);
}

// DecryptValues must return one result for each entry, in the same order and with the same problem
// text as DecryptValue, bad entries included.
TEST_F(PlayerPrefs, ManyValuesDecryptAtOnceAsOneByOne) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 300; ++i) {
    const std::string key = "k" + std::to_string(i);
    entries.emplace_back(key, CPlayerPrefs::EncryptValue(key, "value " + std::to_string(i)));
  }
  // Entries 0 to 299 are good, so these three take the indices 300, 301 and 302 that the checks at
  // the end use.
  entries.emplace_back("plain", "1.5");
  entries.emplace_back("swapped", entries[0].second);  // cipher text of another key
  entries.emplace_back("short", "abcd");
  const std::vector<CPlayerPrefs::Decrypted> all = CPlayerPrefs::DecryptValues(entries);
  ASSERT_EQ(all.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string problem;
    const std::string one = CPlayerPrefs::DecryptValue(entries[i].first, entries[i].second, problem);
    EXPECT_EQ(all[i].text, one) << entries[i].first;
    EXPECT_EQ(all[i].problem, problem) << entries[i].first;
  }
  EXPECT_EQ(all[299].text, "value 299");
  // Entry 301 has the right form and fails under its key, which is what counts as undecryptable.
  // "1.5" is not Base64 and "abcd" decodes to 3 bytes, not a whole block, so both are refused for
  // their form.
  EXPECT_TRUE(CPlayerPrefs::IsUndecryptable(all[301].problem)) << all[301].problem;
  EXPECT_FALSE(CPlayerPrefs::IsUndecryptable(all[300].problem)) << all[300].problem;
  EXPECT_FALSE(CPlayerPrefs::IsUndecryptable(all[302].problem)) << all[302].problem;
}

TEST_F(PlayerPrefs, AValueOfAnotherKindOrEncryptionSettingReadsAsTheDefault) {
  CPlayerPrefs::useRijndael(false);
  CPlayerPrefs::SetInt("videoclick", 3);  // a plain engine int
  CPlayerPrefs::SetString("game_config_1", "{\"a\":1}");
  EXPECT_EQ(CPlayerPrefs::GetInt("videoclick", 0), 3);
  EXPECT_EQ(CPlayerPrefs::GetString("game_config_1", ""), "{\"a\":1}");
  // The entry exists but holds JSON text. A type mismatch gives the default of -1, not 0.
  EXPECT_EQ(CPlayerPrefs::GetInt("game_config_1", -1), -1);
  CPlayerPrefs::useRijndael(true);
  // With encryption on, an int is expected as cipher text, so the native int written above is
  // unreadable although its kind matches the type asked for.
  EXPECT_EQ(CPlayerPrefs::GetInt("videoclick", -1), -1);
  EXPECT_EQ(CPlayerPrefs::GetString("game_config_1", "d"), "d");
  EXPECT_EQ(CPlayerPrefs::TryGetInt("videoclick").status, PrefsReadStatus::Unreadable);
  // Reading past CPlayerPrefs shows the plain value intact, so switching encryption off again
  // would make it readable.
  EXPECT_EQ(store->GetInt("videoclick", 0), 3);  // untouched
}

TEST_F(PlayerPrefs, WithoutAStoreReadsGiveDefaultsAndWritesAreDropped) {
  // With its store gone, CPlayerPrefs must cope in each call: the write vanishes, reads give the
  // default, and Save returns false without throwing.
  store.reset();
  LogCapture log;
  CPlayerPrefs::SetInt("coins", 5);
  EXPECT_FALSE(CPlayerPrefs::HasKey("coins"));
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 10);
  EXPECT_FALSE(CPlayerPrefs::Save());
  EXPECT_NE(log.Text().find("no preference store"), std::string::npos);
}

TEST_F(PlayerPrefs, AFailedSaveKeepsTheValuesForTheNextSave) {
  // The file system layer must be registered before Open, which looks it up by name through
  // options.vfs. Reset clears faults that an earlier test may have left in the shared control.
  faultvfs::Register();
  faultvfs::Reset();
  Preferences::Options options;
  options.vfs = faultvfs::NAME;
  std::string error;
  store.reset();
  store = Preferences::Open(dir / "p.sqlite3", error, options);
  ASSERT_TRUE(store) << error;
  CPlayerPrefs::SetInt("coins", 5);
  // From here on writes report a full disk. It is set after opening, so that creating or reading
  // the database is not what fails.
  faultvfs::control.failWrites = SQLITE_FULL;
  {
    LogCapture log;
    EXPECT_FALSE(CPlayerPrefs::Save());
    EXPECT_EQ(log.Lines(), 1) << log.Text();
  }
  // The failed save leaves the value in memory and still due, so play goes on with 5 and the later
  // save can write it.
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 5);
  faultvfs::Reset();
  EXPECT_TRUE(CPlayerPrefs::Save());
  store.reset();
  // Opened without the fault layer after the first store closed, so the 5 has to come from the
  // file.
  store = Preferences::Open(dir / "p.sqlite3", error);
  EXPECT_EQ(CPlayerPrefs::GetInt("coins", 10), 5);
}

// The setRuby switch shows up in "coins" and setUnlockLevel in "unlocked_level". A switch that is
// off must leave the saved 99 or 7 alone.
TEST_F(PlayerPrefs, DevelopmentSwitchesRunOnceBeforeTheFirstFrameInOrder) {
  struct Case {
    bool setRuby, setUnlockLevel, clearAllPrefs;
    int coins, unlocked;  // -1: absent
  };
  // In the last row both values are set and then wiped, so -1 is expected for each. Were the wipe
  // to run first, 250 and 40 would remain.
  const Case cases[] = {
      {false, false, false, 99, 7},
      {true, false, false, 250, 7},
      {false, true, false, 99, 40},
      {true, true, true, -1, -1},  // the wipe comes last
  };
  for (const Case& c : cases) {
    CPlayerPrefs::SetInt("coins", 99);
    CPlayerPrefs::SetInt("unlocked_level", 7);
    // Saving the starting values leaves nothing pending, so a pending change seen after the frames
    // must come from a switch. It also clears what the row before left unsaved.
    ASSERT_TRUE(CPlayerPrefs::Save());
    cp::Engine engine;
    auto& dev = engine.scene().CreateObject("dev").Add<DevelopmentOnly>();
    // The fields are filled in before the first Step, since that is when the component acts on
    // them.
    dev.setRuby = c.setRuby;
    dev.ruby = 250;
    dev.setUnlockLevel = c.setUnlockLevel;
    dev.unlockLevel = 40;
    dev.clearAllPrefs = c.clearAllPrefs;
    engine.Step();
    engine.Step();
    EXPECT_EQ(CPlayerPrefs::GetInt("coins", -1), c.coins);
    EXPECT_EQ(CPlayerPrefs::GetInt("unlocked_level", -1), c.unlocked);
    // The balance and the wipe are saved at once; the frontier waits for the next save.
    EXPECT_EQ(store->HasPendingChanges(), c.setUnlockLevel && !c.clearAllPrefs);
  }
}

TEST(GameSettings, TheGameFileLoadsAndFaultsNameTheFieldAndWhatWasExpected) {
  const GameSettings game = LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets"));
  EXPECT_NE(game.prefs.derivationSalt, (std::array<std::uint8_t, 13>{}));

  TempDir dir;
  const std::string path = dir / "settings.json";
  // The second field is a part of the message, not the whole. The rows go from broken JSON through
  // missing fields to values just outside a limit: 2147483648 is one above the int maximum, 12
  // numbers are one too few and 256 is one above a byte.
  const struct {
    const char* json;
    const char* expected;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "(top level): expected an object"},
      {"{}", "prefs: expected a value"},
      {R"({"prefs": {"derivationSalt": [1,2,3,4,5,6,7,8,9,10,11,12,13]}})", "prefs.salt: expected a value"},
      {R"({"prefs": {"salt": "12", "derivationSalt": [1,2,3,4,5,6,7,8,9,10,11,12,13]}})",
       "prefs.salt: expected an integer from -2147483648 to 2147483647, found \"12\""},
      {R"({"prefs": {"salt": 2147483648, "derivationSalt": [1,2,3,4,5,6,7,8,9,10,11,12,13]}})",
       "prefs.salt: expected an integer"},
      {R"({"prefs": {"salt": 1, "derivationSalt": [1,2,3,4,5,6,7,8,9,10,11,12]}})",
       "prefs.derivationSalt: expected an array of 13 integers from 0 to 255"},
      {R"({"prefs": {"salt": 1, "derivationSalt": [1,2,3,4,5,6,7,8,9,10,11,12,256]}})",
       "prefs.derivationSalt[12]: expected an integer from 0 to 255, found 256"},
      {R"({"prefs": {"salt": 1, "derivationSalt": [-1,2,3,4,5,6,7,8,9,10,11,12,13]}})", "prefs.derivationSalt[0]"},
      {R"({"prefs": {"salt": 1.5, "derivationSalt": [1,2,3,4,5,6,7,8,9,10,11,12,13]}})", "prefs.salt"},
  };
  for (const auto& c : cases) {
    // Opening truncates the last case's text, and the temporary closes at the end of the
    // statement, so the loader sees this case's JSON and nothing else.
    std::ofstream(path) << c.json;
    try {
      LoadGameSettings(path);
      // Reached when the loader accepts bad input. Without it, a load that did not throw would let
      // the case pass in silence.
      ADD_FAILURE() << c.json << ": loaded";
    } catch (const SettingsError& e) {
      // The message must name the file as well as the field, so that someone editing settings
      // knows where to look.
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  try {
    // This name is not created in the folder, so opening fails and must surface as the same
    // SettingsError as bad content does.
    LoadGameSettings(dir / "missing.json");
    ADD_FAILURE() << "a missing file loaded";
  } catch (const SettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.json"), std::string::npos) << e.what();
  }
}

}  // namespace
