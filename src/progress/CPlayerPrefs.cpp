/*
 * Keeps typed values in the open preference store, as encrypted text while the switch is on,
 * doubles excepted. A write formats the value and hands the store its readable text together with
 * a function that encrypts it later. A read decrypts if needed, parses, and reports found, absent
 * or unreadable, which the plain getters reduce to a value or the default. The switch, salts,
 * cipher cache and log records sit in one shared state without a lock. UseSettings has to run
 * before encrypted access, since the key material comes from it.
 */
#include "progress/CPlayerPrefs.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/prefs/Preferences.h"
#include "util/NumberText.h"

namespace {

using cp::crypto::AesCbc;
using cp::crypto::Bytes;

// The settings and caches shared by the functions below, without a lock. The worker threads of
// DecryptValues read derivationSalt from it, so nothing may change the state while they run.
struct State {
  bool useRijndael = true;
  // Set by UseSettings, not by setSalt. While false, WriteText refuses encrypted writes and
  // DecryptValue reports a problem.
  bool configured = false;
  // Becomes part of each password, so changing it changes the cipher of a key.
  std::int32_t salt = 0;
  std::array<std::uint8_t, 13> derivationSalt{};
  // One cipher per password: the key derivation runs once per key for the whole run. Bounded
  // (the game uses far fewer keys; a tool walking a huge store would otherwise keep one per row).
  std::unordered_map<std::string, std::unique_ptr<AesCbc>> ciphers;
  // Problems already logged, so a bad value read every frame is reported once.
  std::set<std::string> reported;
  // Whether values that do not decrypt have been reported (once a run: they usually all fail
  // together, after a change of the key material).
  bool reportedUndecryptable = false;
};

// Far more than the game's keys (levels, boosters, guides, caches); past it the cache starts over.
constexpr std::size_t MAX_CACHED_CIPHERS = 4096;

// IsUndecryptable looks for these two texts inside longer messages, so code reporting such a
// failure must use the constants and not its own wording.
constexpr const char* UNDECRYPTABLE = "stored text does not decrypt under this key (wrong padding)";
constexpr const char* NOT_UTF16 = "decrypted bytes are not UTF-16 text";

State& state() {
  static State s;
  return s;
}

// Looked up on each call, since the store serves only while it lives; null means none is open.
cp::Preferences* store() { return cp::Preferences::instance; }

std::string StoreName() {
  const cp::Preferences* s = store();
  return s != nullptr && !s->path().empty() ? s->path() : "preferences";
}

std::optional<std::string> FromUtf16Le(const Bytes& bytes);

// With key "coins" and salt 7 the hashed text is "coins7".
std::string PasswordFor(const std::string& key) { return cp::crypto::Md5Hex(key + std::to_string(state().salt)); }

// The cipher of one password: the costly step (PBKDF2), safe to run on several threads at once.
std::unique_ptr<AesCbc> DeriveCipher(const std::string& password) {
  // One derivation yields both parts: the first KEY_SIZE bytes are the key, the next IV_SIZE bytes
  // the IV. The IV is therefore derived again on reading and need not be stored beside the text.
  const Bytes material = cp::crypto::Pbkdf2HmacSha1(password, state().derivationSalt,
                                                    CPlayerPrefs::DERIVATION_ITERATIONS,
                                                    AesCbc::KEY_SIZE + AesCbc::IV_SIZE);
  const std::span<const std::uint8_t> all(material);
  return std::make_unique<AesCbc>(all.first<AesCbc::KEY_SIZE>(), all.subspan<AesCbc::KEY_SIZE, AesCbc::IV_SIZE>());
}

// The reference points into the cache and holds until the cache is next cleared, by UseSettings or
// by a call that finds it full. Use it at once and do not keep it.
const AesCbc& CipherFor(const std::string& key) {
  State& st = state();
  const std::string password = PasswordFor(key);
  // The password already contains the salt, so setSalt can leave the cache alone: a new salt leads
  // to other entries.
  auto it = st.ciphers.find(password);
  if (it == st.ciphers.end()) {
    // Clearing before the insert keeps the map within the limit; the price is deriving dropped
    // ciphers again.
    if (st.ciphers.size() >= MAX_CACHED_CIPHERS) st.ciphers.clear();
    it = st.ciphers.emplace(password, DeriveCipher(password)).first;
  }
  return *it->second;
}

// The cipher is passed in so that worker threads can bring their own and stay away from the cache.
// The checks go from form to content (Base64, whole blocks, padding, UTF-16), and the first to
// fail sets the problem and gives empty text.
std::string Decrypt(const AesCbc& cipher, const std::string& stored, std::string& problem) {
  problem.clear();
  const auto bytes = cp::crypto::Base64Decode(stored);
  if (!bytes) {
    problem = "stored text is not valid Base64";
    return {};
  }
  // Plain text can pass as Base64: "abcd" decodes to 3 bytes, which is no whole AES block, so it
  // is reported as not being cipher text rather than as a wrong key.
  if (bytes->empty() || bytes->size() % AesCbc::BLOCK_SIZE != 0) {
    problem = "stored text is not cipher text (not whole AES blocks)";
    return {};
  }
  const auto plain = cipher.Decrypt(*bytes);
  if (!plain) {
    problem = UNDECRYPTABLE;
    return {};
  }
  // A wrong key can by chance leave valid padding; this check can still catch such a case.
  auto text = FromUtf16Le(*plain);
  if (!text) {
    problem = NOT_UTF16;
    return {};
  }
  return std::move(*text);
}

// UTF-8 to UTF-16 little-endian; a byte that starts no valid sequence becomes U+FFFD.
Bytes ToUtf16Le(const std::string& text) {
  Bytes out;
  // Twice the byte count is always enough: one to three UTF-8 bytes give one unit, four give two.
  out.reserve(text.size() * 2);
  auto unit = [&out](std::uint32_t u) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  };
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    // These defaults stand for a bad byte: it gives one replacement character and only that byte
    // is skipped, so decoding resumes at the next one.
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    auto cont = [&](std::size_t k) { return i + k < n && (s[i + k] & 0xC0) == 0x80; };
    if (c < 0x80) {
      cp = c;
    } else if (c >= 0xC2 && c < 0xE0 && cont(1)) {
      // Lead bytes 0xC0 and 0xC1 are shut out by the condition because they could only begin
      // overlong forms. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
      len = 2;
    } else if (c >= 0xE0 && c < 0xF0 && cont(1) && cont(2)) {
      const std::uint32_t v = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      // Refuses overlong forms and encoded surrogates. A surrogate let through would come out as a
      // lone unit, which FromUtf16Le rejects, and WriteText depends on that round trip succeeding.
      if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
        cp = v;
        len = 3;
      }
    } else if (c >= 0xF0 && c < 0xF5 && cont(1) && cont(2) && cont(3)) {
      const std::uint32_t v = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) |
                              (s[i + 3] & 0x3Fu);
      // Lead byte 0xF0 can encode values below 0x10000 and 0xF4 values above 0x10FFFF; the
      // surrogate split below works only inside this range.
      if (v >= 0x10000 && v <= 0x10FFFF) {
        cp = v;
        len = 4;
      }
    }
    if (cp >= 0x10000) {
      // Example: 0x1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its
      // lower ten, 0x200, give 0xDE00.
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
    i += len;
  }
  return out;
}

// UTF-16 little-endian to UTF-8; nothing for an odd length or an unpaired surrogate.
std::optional<std::string> FromUtf16Le(const Bytes& bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(bytes.size());
  const std::size_t units = bytes.size() / 2;
  auto at = [&bytes](std::size_t k) {
    return static_cast<std::uint32_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
  };
  for (std::size_t k = 0; k < units; ++k) {
    std::uint32_t cp = at(k);
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (k + 1 >= units) return std::nullopt;
      const std::uint32_t low = at(k + 1);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // Reverses the split in ToUtf16Le: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      // The low half is used up here; otherwise the loop would meet it next as an unpaired
      // surrogate and fail.
      ++k;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return std::nullopt;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

template <typename T>
PrefsRead<T> Found(T value) {
  return PrefsRead<T>{PrefsReadStatus::Found, std::move(value), {}};
}

template <typename T>
PrefsRead<T> Unreadable(const std::string& key, const std::string& what) {
  return PrefsRead<T>{PrefsReadStatus::Unreadable, T{}, StoreName() + ": key '" + key + "': " + what};
}

// Passes the status and problem of a read that found nothing on to another type. The value is
// dropped, so call it only after found() is false.
template <typename T, typename U>
PrefsRead<T> Carry(const PrefsRead<U>& other) {
  return PrefsRead<T>{other.status, T{}, other.problem};
}

const char* KindName(cp::Preferences::Kind kind) {
  switch (kind) {
    case cp::Preferences::Kind::Int: return "an int";
    case cp::Preferences::Kind::Float: return "a float";
    case cp::Preferences::Kind::String: return "a string";
  }
  return "a value";
}

// The text under `key` as the game reads it: decrypted with encryption on, plain when
// `plain` or encryption is off. `expected` names what the caller wants, for the report.
PrefsRead<std::string> ReadText(const std::string& key, bool plain, const char* expected) {
  cp::Preferences* s = store();
  // A default-made result has the status Absent, so a missing store and a missing key look the
  // same to the caller.
  if (s == nullptr || !s->HasKey(key)) return {};
  // A value written in this run whose stored text is not made yet reads as written.
  if (!plain && state().useRijndael)
    if (const std::string* text = s->FindUnencoded(key)) return Found(*text);
  const std::string* stored = s->FindString(key);
  // Null with the key present is taken as a value of another kind, such as an int that SetInt
  // stored while encryption was off. The HasKey check above is what lets KindOf be dereferenced.
  if (stored == nullptr) {
    return Unreadable<std::string>(key, std::string("holds ") + KindName(*s->KindOf(key)) + ", expected " + expected);
  }
  // Doubles leave here even with encryption on, because TryGetDouble passes plain.
  if (plain || !state().useRijndael) return Found(*stored);
  std::string problem;
  std::string text = CPlayerPrefs::DecryptValue(key, *stored, problem);
  if (!problem.empty()) return Unreadable<std::string>(key, problem + " (expected " + expected + ")");
  return Found(std::move(text));
}

// A text that was not found passes its status on, so a missing key stays Absent; only text that is
// there but does not parse becomes Unreadable here.
template <typename T>
PrefsRead<T> ReadNumber(const std::string& key, const char* expected) {
  PrefsRead<std::string> text = ReadText(key, false, expected);
  if (!text.found()) return Carry<T>(text);
  if (auto value = ParseNumber<T>(text.value)) return Found(*value);
  return Unreadable<T>(key, "'" + text.value + "' is not " + expected);
}

template <typename T>
T OrDefault(const std::string& key, const PrefsRead<T>& read, const T& defaultValue) {
  // Absent is the normal state of a key not yet written, so it gives the default without a log
  // line.
  if (read.status != PrefsReadStatus::Unreadable) return read.status == PrefsReadStatus::Found ? read.value : defaultValue;
  // Once per problem and stored text: a new bad value is reported again.
  const std::string* stored = store() != nullptr ? store()->FindString(key) : nullptr;
  std::string seen = read.problem;
  // The zero byte keeps the problem and the stored text apart, so different pairs do not run
  // together into one entry.
  seen += '\0';
  if (stored != nullptr) seen += *stored;
  // The insert tells whether the entry is new; a repeat returns here without logging. UseSettings
  // does not empty this set.
  if (!state().reported.insert(std::move(seen)).second) return defaultValue;
  if (!CPlayerPrefs::IsUndecryptable(read.problem)) {
    cp::log::Warn("{}; the default is used", read.problem);
  } else if (!state().reportedUndecryptable) {
    // Values that do not decrypt come in crowds (the settings' salt or derivation salt changed
    // since they were written): one warning says so, the others go to the verbose log.
    state().reportedUndecryptable = true;
    cp::log::Warn("{}; this and every other value that does not decrypt reads as its default (was the key material "
                  "in the settings changed since they were written?)",
                  read.problem);
  } else {
    cp::log::Info("{}; the default is used", read.problem);
  }
  return defaultValue;
}

bool CanWrite(const std::string& key) {
  if (store() == nullptr) {
    cp::log::Error("no preference store is open; key '{}' is not kept", key);
    return false;
  }
  return true;
}

// The encryption runs later, inside the function given to the store, so missing key material has
// to be noticed before the value is accepted.
bool CanEncrypt(const std::string& key) {
  if (!state().configured) {
    cp::log::Error("preference key material not set up (settings not loaded); key '{}' is not kept", key);
    return false;
  }
  return true;
}

void WriteText(const std::string& key, const std::string& text) {
  if (!CanWrite(key)) return;
  if (!state().useRijndael) {
    store()->SetString(key, text);
  } else if (CanEncrypt(key)) {
    // Encrypted when the stored text is first needed (read as stored, or saved): a run that keeps
    // its values in memory never derives the keys. What reads back is what decrypting would give
    // (text that is not UTF-8 is stored with replacement characters).
    std::string readBack = *FromUtf16Le(ToUtf16Le(text));
    // Dereferencing the conversion above relies on ToUtf16Le giving only paired surrogates. The
    // key and text are captured by copy because the function outlives this call. It uses the salts
    // in force when it runs, which is why UseSettings and setSalt call EncodeAll before changing
    // them.
    store()->SetStringEncoded(key, std::move(readBack), [key, text] { return CPlayerPrefs::EncryptValue(key, text); });
  }
}

}  // namespace

void CPlayerPrefs::UseSettings(const PrefsSettings& settings) {
  // Values still to be encrypted were written under the key material in use until now.
  if (store() != nullptr) store()->EncodeAll();
  State& st = state();
  st.salt = settings.salt;
  st.derivationSalt = settings.derivationSalt;
  // A password does not depend on the derivation salt, so ciphers made with the former one would
  // otherwise be found again and used.
  st.ciphers.clear();
  // Gives the new key material one warning of its own.
  st.reportedUndecryptable = false;
  st.configured = true;
}

std::unique_ptr<cp::Preferences> CPlayerPrefs::OpenStore(const std::string& dataDir, const std::string& assetsDir,
                                                         std::string& error) {
  // The settings come first, so no store is opened here without key material. Only a SettingsError
  // is turned into an error text; other exceptions pass through to the caller.
  try {
    UseSettings(LoadGameSettings(GameSettingsPath(assetsDir)).prefs);
  } catch (const SettingsError& e) {
    error = e.what();
    return nullptr;
  }
  return cp::Preferences::OpenInFolder(dataDir, error);
}

// The text goes through UTF-16, AES and Base64, the reverse of Decrypt. The key material has to be
// set up beforehand; WriteText checks that before it queues this call.
std::string CPlayerPrefs::EncryptValue(const std::string& key, const std::string& text) {
  return cp::crypto::Base64Encode(CipherFor(key).Encrypt(ToUtf16Le(text)));
}

std::string CPlayerPrefs::DecryptValue(const std::string& key, const std::string& stored, std::string& problem) {
  problem.clear();
  if (!state().configured) {
    problem = "key material not set up (settings not loaded)";
    return {};
  }
  // Decrypt decodes the text again, but refusing it here spares a key derivation and a cache entry
  // for text that is not Base64.
  if (!cp::crypto::Base64Decode(stored)) {
    problem = "stored text is not valid Base64";
    return {};
  }
  return Decrypt(CipherFor(key), stored, problem);
}

std::vector<CPlayerPrefs::Decrypted> CPlayerPrefs::DecryptValues(
    const std::vector<std::pair<std::string, std::string>>& entries) {
  // Sized in advance and matched to the entries by position, so each thread writes only its own
  // elements and needs no lock.
  std::vector<Decrypted> out(entries.size());
  if (!state().configured) {
    for (Decrypted& d : out) d.problem = "key material not set up (settings not loaded)";
    return out;
  }
  // Passwords here (MD5 reads the shared salt); the derivations on every core, one cipher per
  // entry and none kept: a store of many thousand keys decodes in seconds instead of minutes.
  std::vector<std::string> passwords;
  passwords.reserve(entries.size());
  for (const auto& [key, stored] : entries) passwords.push_back(PasswordFor(key));
  // Each next++ gives a thread an index no other thread gets, so the work spreads itself without
  // fixed shares.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < entries.size(); i = next++) {
      const std::string& stored = entries[i].second;
      if (!cp::crypto::Base64Decode(stored)) {
        out[i].problem = "stored text is not valid Base64";
        continue;
      }
      // The temporary cipher lives to the end of this statement, long enough for Decrypt, and is
      // then freed.
      out[i].text = Decrypt(*DeriveCipher(passwords[i]), stored, out[i].problem);
    }
  };
  // One thread per 64 entries or part of them, up to the core count: 100 entries give (100 + 63) /
  // 64 = 2. The max covers hardware_concurrency returning 0 when the count is unknown. Without
  // entries the result is 0 and work() returns at once.
  const std::size_t threads =
      std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), (entries.size() + 63) / 64);
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  // The calling thread takes a share too, which is why the pool loop starts at 1. The joins must
  // come before the return, because work refers to local variables.
  work();
  for (std::thread& t : pool) t.join();
  return out;
}

bool CPlayerPrefs::IsUndecryptable(const std::string& problem) {
  return problem.find(UNDECRYPTABLE) != std::string::npos || problem.find(NOT_UTF16) != std::string::npos;
}

bool CPlayerPrefs::HasKey(const std::string& key) { return store() != nullptr && store()->HasKey(key); }

void CPlayerPrefs::DeleteKey(const std::string& key) {
  if (store() != nullptr) store()->DeleteKey(key);
}

void CPlayerPrefs::DeleteAll() {
  if (store() != nullptr) store()->DeleteAll();
}

bool CPlayerPrefs::Save() {
  cp::Preferences* s = store();
  if (s == nullptr) {
    cp::log::Error("no preference store is open; nothing saved");
    return false;
  }
  // Kept between calls and cleared by a successful save, so the same failure is logged again if it
  // comes back afterwards.
  static std::string lastReported;
  if (s->Save()) {
    lastReported.clear();
    return true;
  }
  // Once per reason: a read-only store fails every save the same way.
  if (s->lastError() != lastReported) {
    lastReported = s->lastError();
    cp::log::Error("{}; the values stay in memory until a later save succeeds", s->lastError());
  }
  return false;
}

// With encryption off the value keeps the store's own int kind, and TryGetInt then looks for that
// kind. Entries are not converted when the switch changes, so an int written in one mode does not
// read as an int in the other.
void CPlayerPrefs::SetInt(const std::string& key, int val) {
  if (state().useRijndael) {
    WriteText(key, NumberText(val));
  } else if (CanWrite(key)) {
    store()->SetInt(key, val);
  }
}

PrefsRead<int> CPlayerPrefs::TryGetInt(const std::string& key) {
  if (state().useRijndael) return ReadNumber<int>(key, "an int");
  cp::Preferences* s = store();
  if (s == nullptr || !s->HasKey(key)) return {};
  if (auto v = s->FindInt(key)) return Found(*v);
  return Unreadable<int>(key, std::string("holds ") + KindName(*s->KindOf(key)) + ", expected an int");
}

int CPlayerPrefs::GetInt(const std::string& key, int defaultValue) { return OrDefault(key, TryGetInt(key), defaultValue); }

void CPlayerPrefs::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

PrefsRead<bool> CPlayerPrefs::TryGetBool(const std::string& key) {
  const PrefsRead<int> read = TryGetInt(key);
  if (!read.found()) return Carry<bool>(read);
  // A stored 2 or -1 is therefore Found with the value false, not Unreadable.
  return Found(read.value == 1);
}

bool CPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
  return OrDefault(key, TryGetBool(key), defaultValue);
}

void CPlayerPrefs::SetString(const std::string& key, const std::string& val) { WriteText(key, val); }

PrefsRead<std::string> CPlayerPrefs::TryGetString(const std::string& key) { return ReadText(key, false, "a string"); }

std::string CPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return OrDefault(key, TryGetString(key), defaultValue);
}

// Stored as text in both modes, unlike an int, so TryGetLong needs only one way of reading.
void CPlayerPrefs::SetLong(const std::string& key, std::int64_t val) { WriteText(key, NumberText(val)); }

PrefsRead<std::int64_t> CPlayerPrefs::TryGetLong(const std::string& key) {
  return ReadNumber<std::int64_t>(key, "a long");
}

std::int64_t CPlayerPrefs::GetLong(const std::string& key, std::int64_t defaultValue) {
  return OrDefault(key, TryGetLong(key), defaultValue);
}

void CPlayerPrefs::SetFloat(const std::string& key, float val) { WriteText(key, NumberText(val)); }

PrefsRead<float> CPlayerPrefs::TryGetFloat(const std::string& key) { return ReadNumber<float>(key, "a float"); }

float CPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return OrDefault(key, TryGetFloat(key), defaultValue);
}

// Goes past WriteText, so it neither encrypts nor needs UseSettings.
void CPlayerPrefs::SetDouble(const std::string& key, double value) {
  if (CanWrite(key)) store()->SetString(key, DoubleToString(value));
}

PrefsRead<double> CPlayerPrefs::TryGetDouble(const std::string& key) {
  PrefsRead<std::string> text = ReadText(key, true, "a double as plain text");
  if (!text.found()) return Carry<double>(text);
  // Empty text counts as a stored zero, as in StringToDouble, and not as a failed read.
  if (text.value.empty()) return Found(0.0);
  if (auto value = ParseNumber<double>(text.value)) return Found(*value);
  return Unreadable<double>(key, "'" + text.value + "' is not a double as plain text");
}

double CPlayerPrefs::GetDouble(const std::string& key, double defaultValue) {
  return OrDefault(key, TryGetDouble(key), defaultValue);
}

std::string CPlayerPrefs::DoubleToString(double target) {
  // Seventeen digits with sign, point and exponent fit well within 64 characters.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, target, std::chars_format::general, 15);
  std::string text(buffer, result.ptr);
  // 0.1 passes with "0.1", but 0.1 + 0.2 gives "0.3", which reads back as another double, so it is
  // written again as "0.30000000000000004". Infinities and NaN skip the test; a NaN would differ
  // even from itself.
  if (std::isfinite(target) && ParseNumber<double>(text) != target) {
    result = std::to_chars(buffer, buffer + sizeof buffer, target, std::chars_format::general, 17);
    text.assign(buffer, result.ptr);
  }
  return text;
}

double CPlayerPrefs::StringToDouble(const std::string& target) {
  if (target.empty()) return 0.0;
  return ParseNumber<double>(target).value_or(0.0);
}

// Values already queued for encryption are still encrypted after a switch to off.
void CPlayerPrefs::useRijndael(bool use) { state().useRijndael = use; }

bool CPlayerPrefs::usingRijndael() { return state().useRijndael; }

void CPlayerPrefs::setSalt(std::int32_t s) {
  // Pending values have to be encrypted before the salt changes, because their functions read it
  // when they run.
  if (store() != nullptr) store()->EncodeAll();
  state().salt = s;
}
