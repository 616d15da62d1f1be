// The stored form checked against an independent implementation: the openssl and iconv command-line
// tools, run by a short shell script, decode what the game writes and encode what the game reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"
#include "progress/CPlayerPrefs.h"

namespace {

// Password = MD5 hex of key + salt; PBKDF2-HMAC-SHA1, 1000 rounds, 48 bytes = AES key + IV; the text
// as UTF-16LE; AES-256-CBC with PKCS#7; Base64.
constexpr const char* SCRIPT = R"(set -e
password=$(printf '%s%s' "$PF_KEY" "$PF_SALT" | openssl dgst -md5 -r | cut -d' ' -f1)
material=$(openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt "pass:$password" \
  -kdfopt "hexsalt:$PF_HEXSALT" -kdfopt iter:1000 PBKDF2 | tr -d ':\n')
key=$(printf '%s' "$material" | cut -c1-64)
iv=$(printf '%s' "$material" | cut -c65-96)
if [ "$PF_MODE" = decrypt ]; then
  printf '%s' "$PF_STORED" | openssl enc -d -aes-256-cbc -K "$key" -iv "$iv" -base64 -A | iconv -f UTF-16LE -t UTF-8
else
  printf '%s' "$PF_TEXT" | iconv -f UTF-8 -t UTF-16LE | openssl enc -aes-256-cbc -K "$key" -iv "$iv" -base64 -A
fi
)";

// One key and text to carry through both directions. A salt of 0 selects settings.salt, so zero
// itself cannot be tried as a salt here.
struct Case {
  const char* key;
  const char* text;
  std::int32_t salt;  // 0: the game's own
};

// Run gives the command-line tools the same key material the game uses, so the two sides share
// settings but no code.
class PlayerPrefsFormat : public testing::Test {
 protected:
  // GTEST_SKIP returns from SetUp at once and the test body does not run, but TearDown still does,
  // with store still null.
  void SetUp() override {
    if (std::system("command -v openssl >/dev/null 2>&1 && command -v iconv >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "the openssl or iconv command-line tool is missing";
    }
    if (std::system("openssl kdf -help >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl has no kdf command";
    settings = LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets")).prefs;
    CPlayerPrefs::UseSettings(settings);
    CPlayerPrefs::useRijndael(true);
    std::string error;
    store = cp::Preferences::Open(dir / "p.sqlite3", error);
    ASSERT_TRUE(store) << error;
    script = dir / "format.sh";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Run starts a shell on it.
    std::ofstream(script) << SCRIPT;
  }
  void TearDown() override {
    // UseSalt changes settings that outlive the fixture object, so the game's own salt is put
    // back. A skipped SetUp has nothing to undo.
    if (store) CPlayerPrefs::UseSettings(settings);
  }

  // Runs the script; its standard output without a final line break.
  std::string Run(const Case& c, const char* mode, const std::string& input) {
    // Two hex digits a byte, as the script's hexsalt option takes them: bytes 1 and 255 become
    // "01ff". The third char of the buffer is the terminating NUL.
    std::string hex;
    char byte[3];
    for (const std::uint8_t b : settings.derivationSalt) {
      std::snprintf(byte, sizeof byte, "%02x", b);
      hex += byte;
    }
    // Values travel in the environment and not on the command line, so quotes, braces and
    // non-ASCII bytes in a case need no shell quoting.
    setenv("PF_KEY", c.key, 1);
    setenv("PF_SALT", std::to_string(c.salt != 0 ? c.salt : settings.salt).c_str(), 1);
    setenv("PF_HEXSALT", hex.c_str(), 1);
    setenv("PF_MODE", mode, 1);
    // The variable of the other mode may still hold an earlier run's input. That is harmless,
    // since the script reads the one belonging to PF_MODE.
    setenv(std::string(mode) == "decrypt" ? "PF_STORED" : "PF_TEXT", input.c_str(), 1);
    FILE* pipe = popen(("sh " + script).c_str(), "r");
    std::string out;
    char buffer[256];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    EXPECT_EQ(status, 0) << "script failed for key '" << c.key << "'";
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  void UseSalt(const Case& c) {
    // Starts from the loaded settings and not from the last case's, so a salt of 0 brings the
    // game's salt back after a case that replaced it.
    PrefsSettings s = settings;
    if (c.salt != 0) s.salt = c.salt;
    CPlayerPrefs::UseSettings(s);
  }

  TempDir dir;
  PrefsSettings settings;
  std::unique_ptr<cp::Preferences> store;
  std::string script;
};

// The third case has a two-byte letter in its key, and its text ends in a character that needs a
// surrogate pair in UTF-16. The empty text still encrypts to one full block, which is all padding.
const Case CASES[] = {
    {"coins", "12", 0},
    {"num_star_level_17", "3", 0},
    {"k\xc3\xa9y", "h\xc3\xa9llo \xe2\x82\xac \xf0\x9f\x98\x80", 0},
    {"game_config_1", "{\"interstitialPeriod\": 90, \"text\": \"more than one block of text\"}", 0},
    {"empty", "", 0},
    {"coins", "12", -123456},  // a negative salt keeps its minus sign
};

TEST_F(PlayerPrefsFormat, WhatTheGameWritesDecodesWithOpenssl) {
  for (const Case& c : CASES) {
    UseSalt(c);
    CPlayerPrefs::SetString(c.key, c.text);
    EXPECT_EQ(Run(c, "decrypt", *store->FindString(c.key)), c.text) << c.key;
  }
}

TEST_F(PlayerPrefsFormat, WhatOpensslEncodesReadsBackInTheGame) {
  for (const Case& c : CASES) {
    UseSalt(c);
    const std::string stored = Run(c, "encrypt", c.text);
    store->SetString(c.key, stored);
    // The default differs from the text of all the cases, the empty one included, so a failed read
    // cannot pass for a good one.
    EXPECT_EQ(CPlayerPrefs::GetString(c.key, "(default)"), c.text) << c.key;
    // Key and IV both derive from the key name and the salts, with nothing random, so the two
    // encoders must agree character for character.
    EXPECT_EQ(CPlayerPrefs::EncryptValue(c.key, c.text), stored) << c.key;
  }
}

}  // namespace
