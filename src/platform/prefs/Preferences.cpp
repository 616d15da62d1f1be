/*
 * Holds typed values in a map that is filled from an SQLite table at opening and written back in
 * one transaction by Save(). Opening steps down from read-write to read-only to an immutable read,
 * and a non-empty readOnlyReason_ is what marks the lower steps. Setters and deletes change only
 * the map and note the key in dirty_; at a save the key's presence in the map decides between an
 * upsert and a delete. A string with a deferred encoder has an entry in both values_ and
 * unencoded_, and every change of a key must keep the two in step.
 */
#include "platform/prefs/Preferences.h"

#include <sqlite3.h>

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/os/DataDir.h"

namespace cp {

namespace {

// Bumped when the table changes shape; a file of a newer version is left alone.
constexpr int SCHEMA_VERSION = 1;
// How long a save waits for another process (the prefs tool) to finish its own.
constexpr int BUSY_TIMEOUT_MS = 250;

// These words are stored in the file's kind column and compared again on loading, so changing one
// makes the rows already saved under it read as absent.
constexpr const char* KIND_INT = "int";
constexpr const char* KIND_FLOAT = "float";
constexpr const char* KIND_STRING = "string";

// The index follows the order of the alternatives in Value (int, float, string). KindOf() casts
// the same index to Kind, so the variant, the enum and this switch must change together.
const char* KindName(std::size_t variantIndex) {
  switch (variantIndex) {
    case 0: return KIND_INT;
    case 1: return KIND_FLOAT;
    default: return KIND_STRING;
  }
}

// `file` as an SQLite URI (file:...), with the characters a URI gives a meaning escaped.
std::string FileUri(const std::string& file) {
  // A file named "a?b" becomes "file:a%3Fb": '?' is 0x3F, whose high four bits pick '3' and low
  // four pick 'F'. Left as it is, the '?' would end the name and start the URI's parameters.
  std::string uri = "file:";
  for (const char c : file) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char HEX[] = "0123456789ABCDEF";
      uri += '%';
      uri += HEX[static_cast<unsigned char>(c) >> 4];
      uri += HEX[static_cast<unsigned char>(c) & 0x0F];
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

Preferences* Preferences::instance = nullptr;

Preferences::Preferences() = default;

// Statements are finalized before the connection they belong to is closed, and finalizing a null
// one does nothing, so a store that failed halfway through Open() can be destroyed too. The global
// pointer is cleared only when it still names this store, as a later one may have replaced it.
Preferences::~Preferences() {
  if (db_ != nullptr && !readOnly() && HasPendingChanges() && !Save()) {
    log::Error("{}", lastError_);
  }
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  if (db_ != nullptr) sqlite3_close_v2(db_);
  if (instance == this) instance = nullptr;
}

// db_ stays null, which is how Save() and the destructor recognise a store without a file.
std::unique_ptr<Preferences> Preferences::InMemory(std::string reason) {
  std::unique_ptr<Preferences> store(new Preferences());
  store->memoryReason_ = std::move(reason);
  instance = store.get();
  return store;
}

std::unique_ptr<Preferences> Preferences::OpenInFolder(const std::string& dataDir, std::string& error) {
  // The folder has to be there first: SQLite creates a missing file but not a missing folder.
  if (!EnsureDataDir(dataDir, error)) return nullptr;
  return Open((std::filesystem::path(dataDir) / FILE_NAME).string(), error);
}

std::unique_ptr<Preferences> Preferences::Open(const std::string& file, std::string& error,
                                               const Options& options) {
  std::unique_ptr<Preferences> store(new Preferences());
  store->path_ = file;
  const char* vfs = options.vfs.empty() ? nullptr : options.vfs.c_str();
  int rc = sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           vfs);
  std::error_code ec;
  // SQLite can answer a read-write request with a read-only connection and still report success;
  // counting that as a failure sends it through the read-only opening below.
  if (rc == SQLITE_OK && sqlite3_db_readonly(store->db_, "main") == 1) rc = SQLITE_READONLY;
  if (rc != SQLITE_OK && std::filesystem::exists(file, ec)) {
    // There, but not to be written: read what it holds, opened for reading only (which is also
    // what lets SQLite read a journal it cannot share memory for).
    sqlite3_close_v2(store->db_);
    // Cleared so that a failed second opening cannot leave a pointer to the closed connection for
    // the error text or the destructor.
    store->db_ = nullptr;
    rc = sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, vfs);
  }
  if (rc != SQLITE_OK) {
    // SQLite normally hands back a connection even when opening fails, and it carries the detailed
    // message; without one, only the text of the code is left.
    error = store->db_ != nullptr ? store->SqliteError("cannot open the preferences")
                                  : file + ": cannot open the preferences: " + sqlite3_errstr(rc);
    return nullptr;
  }
  sqlite3_extended_result_codes(store->db_, 1);
  // The reason has to be set before Load(), which skips the journal setup for a read-only store.
  if (sqlite3_db_readonly(store->db_, "main") == 1) store->readOnlyReason_ = store->WhyReadOnly(nullptr);
  sqlite3_busy_timeout(store->db_, BUSY_TIMEOUT_MS);
  if (!store->Load(error)) {
    // A store already known to be read-only has nothing further to fall back to.
    if (store->readOnly()) return nullptr;
    // A writable file in a folder where SQLite cannot make its journal files fails on setting up
    // the journal: read it as it is. Anything else (not a database at all) fails again, and the
    // first error stands.
    // Without its shared-memory file, and no way to make one, SQLite reads a WAL file only when
    // told that nothing else writes it either ("immutable"): true enough for a read-only folder.
    std::string why = store->WhyReadOnly(sqlite3_errmsg(store->db_));
    // The reason was put together above because SQLite's message belongs to the connection that
    // closes here.
    sqlite3_close_v2(store->db_);
    store->db_ = nullptr;
    // Without the URI flag, "?immutable=1" would be taken as part of the file name.
    const int readFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI;
    // Takes the second attempt's message, which is dropped. `error` keeps the first one even when
    // this attempt succeeds, so the returned pointer, not an empty `error`, tells success.
    std::string again;
    if (sqlite3_open_v2((FileUri(file) + "?immutable=1").c_str(), &store->db_, readFlags, vfs) != SQLITE_OK) {
      return nullptr;
    }
    sqlite3_extended_result_codes(store->db_, 1);
    store->readOnlyReason_ = std::move(why);
    // The first Load() can fail after it has read rows, and emplace() would keep those old
    // entries.
    store->values_.clear();
    if (!store->Load(again)) return nullptr;
  }
  if (!store->readOnly()) store->CheckWritable();
  // 1000 pages is what SQLite uses unasked, so only another number needs the call.
  if (options.walAutoCheckpointPages != 1000) {
    sqlite3_wal_autocheckpoint(store->db_, options.walAutoCheckpointPages);
  }
  // Set last, so a failed Open() leaves the earlier store in place.
  instance = store.get();
  return store;
}

// The error text is not fetched here but stays with the connection, so a caller that wants it must
// read it before running the next statement.
bool Preferences::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string Preferences::SqliteError(const char* what) const {
  return path_ + ": " + what + ": " + sqlite3_errmsg(db_);
}

// Tries the most specific cause first and falls back on SQLite's own words. Each answer needs some
// text, since readOnly() takes an empty reason to mean writable.
std::string Preferences::WhyReadOnly(const char* sqliteSays) const {
  const std::filesystem::path file(path_);
  std::error_code ec;
  const std::filesystem::path shm = path_ + "-shm";
  if (std::filesystem::exists(shm, ec) && !std::filesystem::is_regular_file(shm, ec)) {
    return "'" + shm.string() + "' is not a file (SQLite keeps its shared memory there); remove it";
  }
  if (::access(path_.c_str(), W_OK) != 0) return "the file is read-only";
  // A bare name such as "prefs.sqlite3" has no parent path, so the current folder is checked
  // instead.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (::access(folder.c_str(), W_OK) != 0) return "its folder is read-only";
  return sqliteSays != nullptr ? sqliteSays : "SQLite opened it read-only";
}

void Preferences::CheckWritable() {
  // A write lock is what a save takes first; a file that opened but cannot be written (a broken
  // shared-memory file, a folder where the journal cannot be made) fails here, not at the first
  // save.
  const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  // Extended codes keep the primary code in their low byte: SQLITE_READONLY_DIRECTORY is 1544, or
  // 6 * 256 + 8, and 8 is SQLITE_READONLY.
  const int primary = rc & 0xFF;
  if (rc == SQLITE_OK) {
    // Nothing was written; this only gives the lock back.
    Exec("ROLLBACK");
  } else if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) {
    readOnlyReason_ = WhyReadOnly(sqlite3_errmsg(db_));
  }
  // Busy (another process saving) is not read-only: the save waits its turn.
}

bool Preferences::Load(std::string& error) {
  // WAL with a full sync at every commit: a commit is on the disk when Save() returns, and a
  // crash mid-save never touches what the last commit left. A read-only file keeps its mode.
  if (readOnly()) return LoadValues(error);
  sqlite3_stmt* mode = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK ||
      sqlite3_step(mode) != SQLITE_ROW) {
    error = SqliteError("cannot read the preferences");
    sqlite3_finalize(mode);
    return false;
  }
  const std::string journal = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
  sqlite3_finalize(mode);
  if (journal != "wal") {
    // Some file systems cannot share memory for WAL; a rollback journal with full syncs is as
    // safe, only slower.
    log::Warn("{}: journal mode is '{}', not WAL", path_, journal);
  }
  // SQLite does not store this setting in the file, so each writable opening has to make it again.
  if (!Exec("PRAGMA synchronous=FULL")) {
    error = SqliteError("cannot set up the preferences");
    return false;
  }

  return LoadValues(error);
}

// Checks the schema version, creates the table in a new file, reads the rows, then prepares the
// two statements WriteKey() uses. SQLite gives a new database user_version 0, so 0 means the table
// has still to be made.
bool Preferences::LoadValues(std::string& error) {
  sqlite3_stmt* version = nullptr;
  bool known = false;
  int schema = 0;
  if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
      sqlite3_step(version) == SQLITE_ROW) {
    schema = sqlite3_column_int(version, 0);
    known = true;
  }
  sqlite3_finalize(version);
  if (!known) {
    error = SqliteError("cannot read the preferences");
    return false;
  }
  if (schema < 0) {
    error = path_ + ": user_version: expected 0 to " + std::to_string(SCHEMA_VERSION) + ", found " +
            std::to_string(schema) + " (not a preferences file of this game)";
    return false;
  }
  if (schema > SCHEMA_VERSION) {
    error = path_ + ": user_version: expected at most " + std::to_string(SCHEMA_VERSION) + ", found " +
            std::to_string(schema) + " (written by a newer version of the game)";
    return false;
  }
  // This return leaves upsert_ and remove_ null, which holds up because Save() turns a read-only
  // store away before WriteKey() is reached.
  if (schema == 0 && readOnly()) {
    // A read-only file the game never wrote: nothing stored, and nothing can be.
    return true;
  }
  if (schema == 0) {
    const bool created =
        Exec("BEGIN IMMEDIATE") &&
        Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)"
             " WITHOUT ROWID") &&
        Exec("PRAGMA user_version=1") && Exec("COMMIT");
    if (!created) {
      // The message is taken before the rollback, which would replace it. Autocommit is off only
      // while a transaction is open, so a BEGIN that failed is not rolled back.
      error = SqliteError("cannot create the preferences");
      if (sqlite3_get_autocommit(db_) == 0) Exec("ROLLBACK");
      return false;
    }
  }

  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr) != SQLITE_OK) {
    error = SqliteError("cannot read the preferences");
    return false;
  }
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
    // The length comes from SQLite, not from a terminator, so a key with a zero byte in it is read
    // whole.
    std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
    const std::string kind = kindText != nullptr ? kindText : "";
    const int type = sqlite3_column_type(rows, 2);
    if (kind == KIND_INT && type == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(rows, 2);
      // SQLite integers have 64 bits: 2147483648, one above INT_MAX, fails here and goes on to the
      // warning. The key is moved only on paths that `continue`, so the warning can still print
      // it.
      if (v >= INT_MIN && v <= INT_MAX) {
        values_.emplace(std::move(key), Value(static_cast<int>(v)));
        continue;
      }
    } else if (kind == KIND_FLOAT && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      // A whole number under kind float is accepted, so a stored 3 reads as 3.0.
      values_.emplace(std::move(key), Value(static_cast<float>(sqlite3_column_double(rows, 2))));
      continue;
    } else if (kind == KIND_STRING && type == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
      values_.emplace(std::move(key),
                      Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(rows, 2)))));
      continue;
    }
    // Not something this store writes: leave the row alone (it is only replaced when the game
    // writes the key) and read the key as absent.
    const char* found = type == SQLITE_INTEGER ? (kind == KIND_INT ? "an out-of-range integer" : "an integer")
                        : type == SQLITE_FLOAT ? "a real"
                        : type == SQLITE_TEXT  ? "a text"
                        : type == SQLITE_BLOB  ? "a blob"
                                               : "no";
    log::Warn("{}: key '{}': expected kind int, float or string with a value of that kind, found kind '{}' with"
              " {} value; ignored",
              path_, key, kind, found);
  }
  sqlite3_finalize(rows);
  // The loop also ends on a read error. The rows read so far are dropped then, or the unread keys
  // would pass for absent ones.
  if (rc != SQLITE_DONE) {
    error = SqliteError("cannot read the preferences");
    values_.clear();
    return false;
  }

  if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &upsert_,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK) {
    error = SqliteError("cannot prepare the preferences");
    return false;
  }
  return true;
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<Preferences::Kind> Preferences::KindOf(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return static_cast<Kind>(it->second.index());
}

// Kinds are not converted: a key holding the float 3.0 is absent here, and the caller gets its
// default from GetInt().
std::optional<int> Preferences::FindInt(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int>(it->second)) return std::nullopt;
  return std::get<int>(it->second);
}

std::optional<float> Preferences::FindFloat(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<float>(it->second)) return std::nullopt;
  return std::get<float>(it->second);
}

// Returns the stored string, first running the encoder if one is waiting, which is why a const
// method writes into values_. The pointer refers to the map's own string and ends with the key's
// entry.
const std::string* Preferences::FindString(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  auto* text = const_cast<std::string*>(std::get_if<std::string>(&it->second));
  if (!unencoded_.empty()) {
    if (auto u = unencoded_.find(key); u != unencoded_.end()) {
      // The encoder is moved out before its entry goes. EncodeAll() passes a view of that entry's
      // own key, so `key` must not be used after the erase.
      Encoder encode = std::move(u->second.encode);
      unencoded_.erase(u);
      *text = encode();
    }
  }
  return text;
}

const std::string* Preferences::FindUnencoded(std::string_view key) const {
  if (unencoded_.empty()) return nullptr;
  const auto u = unencoded_.find(key);
  return u != unencoded_.end() ? &u->second.plain : nullptr;
}

// Each FindString() call removes the entry it was given, which ends the loop. That relies on every
// key in unencoded_ being in values_ as well; for one that is not, FindString() returns early and
// the entry stays.
void Preferences::EncodeAll() const {
  while (!unencoded_.empty()) FindString(unencoded_.begin()->first);
}

void Preferences::SetStringEncoded(std::string_view key, std::string plain, Encoder encode) {
  // Set() comes first because it discards any encoder under the key, and would discard the new one
  // too. It also leaves the empty placeholder and marks the key for saving.
  Set(key, Value(std::string()));
  unencoded_.insert_or_assign(std::string(key), Unencoded{std::move(plain), std::move(encode)});
}

int Preferences::GetInt(std::string_view key, int defaultValue) const { return FindInt(key).value_or(defaultValue); }

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  return FindFloat(key).value_or(defaultValue);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* text = FindString(key);
  return text != nullptr ? *text : std::string(defaultValue);
}

void Preferences::Set(std::string_view key, Value value) {
  // An encoder left behind would overwrite the new value at the next read or save.
  if (!unencoded_.empty())
    if (auto u = unencoded_.find(key); u != unencoded_.end()) unencoded_.erase(u);
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void Preferences::SetInt(std::string_view key, int value) { Set(key, Value(value)); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }

void Preferences::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  // Returns before marking the key, so deleting an absent key leaves nothing to save.
  if (it == values_.end()) return;
  values_.erase(it);
  if (auto u = unencoded_.find(key); u != unencoded_.end()) unencoded_.erase(u);
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void Preferences::DeleteAll() {
  values_.clear();
  unencoded_.clear();
  // Emptying the table covers the earlier marks. Keys set afterwards are marked anew and written
  // after the table is emptied, so DeleteAll() followed by SetInt("a", 1) saves just "a".
  dirty_.clear();
  clearAll_ = true;
}

std::vector<std::string> Preferences::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

bool Preferences::WriteKey(const std::string& key) {
  const auto it = values_.find(key);
  // A marked key that is no longer in the map was deleted, so its row goes too.
  sqlite3_stmt* stmt = it == values_.end() ? remove_ : upsert_;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  // SQLITE_STATIC means SQLite does not copy the text: the key and the value must stay unchanged
  // until the step is done.
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (it != values_.end()) {
    const Value& value = it->second;
    sqlite3_bind_text(stmt, 2, KindName(value.index()), -1, SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      // A finite float fits a double exactly, so loading gives back the same number.
      sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
    } else {
      const std::string& s = std::get<std::string>(value);
      sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
  }
  const bool done = sqlite3_step(stmt) == SQLITE_DONE;
  sqlite3_reset(stmt);
  return done;
}

bool Preferences::Save() {
  // The order of the checks matters: a store in memory fails even with nothing to write, while a
  // read-only one succeeds until something has changed.
  if (db_ == nullptr) {
    lastError_ = "preferences kept in memory only (" + memoryReason_ + ")";
    return false;
  }
  if (!HasPendingChanges()) {
    lastError_.clear();
    return true;
  }
  if (readOnly()) {
    lastError_ = path_ + ": cannot save the preferences: opened read-only (" + readOnlyReason_ + ")";
    return false;
  }
  // Strings still to be encoded are empty in values_ and would be saved that way. Encoding before
  // BEGIN also keeps slow encoders from holding the write lock.
  EncodeAll();
  bool ok = Exec("BEGIN IMMEDIATE");
  if (ok && clearAll_) ok = Exec("DELETE FROM prefs");
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) ok = WriteKey(*it);
  if (ok) ok = Exec("COMMIT");
  if (!ok) {
    // Read before the rollback, which would replace SQLite's message.
    lastError_ = SqliteError("cannot save the preferences");
    // A failed COMMIT can leave the transaction open; nothing of it may stay.
    if (sqlite3_get_autocommit(db_) == 0) Exec("ROLLBACK");
    return false;
  }
  // The marks go only after the commit, so a failed save can be repeated in full.
  dirty_.clear();
  clearAll_ = false;
  lastError_.clear();
  return true;
}

}  // namespace cp
