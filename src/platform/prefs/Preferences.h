#pragma once
// The engine's key/value preferences: per key one value of kind int, float or string, kept in one
// SQLite file. Writes change the values in memory at once and reach the disk only at Save(), which
// writes every pending change in one transaction (WAL journal, synchronous=FULL): a save that
// returned true survives a crash or a power loss, and a crash during a save leaves the previous
// save intact.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cp {

class Preferences {
 public:
  enum class Kind { Int, Float, String };

  struct Options {
    std::string vfs;                   // SQLite VFS to open the file with; empty: the default
    int walAutoCheckpointPages = 1000;  // SQLite's own default
  };

  // The file name of the store inside the data folder.
  static constexpr const char* FILE_NAME = "prefs.sqlite3";

  // Opens the database file, creating it when missing, and reads every value. A file that can be
  // read but not written (a read-only file or folder, a broken shared-memory file beside it) opens
  // read-only: its values are there, and every Save() fails with the reason. On failure: nothing,
  // and `error` names the file and what went wrong.
  static std::unique_ptr<Preferences> Open(const std::string& file, std::string& error,
                                           const Options& options);
  static std::unique_ptr<Preferences> Open(const std::string& file, std::string& error) {
    return Open(file, error, Options{});
  }
  // Opens FILE_NAME in `dataDir`, creating the folder when missing.
  static std::unique_ptr<Preferences> OpenInFolder(const std::string& dataDir, std::string& error);
  // A store without a file, for when none can be opened: the game goes on, and every Save()
  // reports failure with `reason`.
  static std::unique_ptr<Preferences> InMemory(std::string reason);

  // The store most recently opened (or made in memory) and not yet destroyed, or null.
  static Preferences* instance;

  // Saves pending changes (a last chance; the game saves on its own at safe points).
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  bool HasKey(std::string_view key) const;
  std::optional<Kind> KindOf(std::string_view key) const;
  // A value of another kind under the key reads as absent.
  std::optional<int> FindInt(std::string_view key) const;
  std::optional<float> FindFloat(std::string_view key) const;
  const std::string* FindString(std::string_view key) const;
  int GetInt(std::string_view key, int defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  // Replaces whatever was under the key, of any kind.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // Stores under `key` the string `encode()` makes, made only when the stored string is first
  // read (FindString, GetString) or saved; `plain` is what the caller reads back meanwhile
  // (FindUnencoded). The game's encrypted values are written so: a key's cipher costs a
  // thousand-round key derivation, which a run that only keeps its values in memory never needs.
  using Encoder = std::function<std::string()>;
  void SetStringEncoded(std::string_view key, std::string plain, Encoder encode);
  // The `plain` of a SetStringEncoded whose string has not been made yet, else null.
  const std::string* FindUnencoded(std::string_view key) const;
  // Makes every string still to be made (before what `encode` depends on changes).
  void EncodeAll() const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Every key, in byte order.
  std::vector<std::string> Keys() const;

  // Makes every change since the last successful save durable, all or nothing. On failure the
  // changes stay in memory and pending, so a later successful Save() writes them.
  bool Save();
  bool HasPendingChanges() const { return clearAll_ || !dirty_.empty(); }
  // Why the last Save() failed; empty after a success.
  const std::string& lastError() const { return lastError_; }
  // The database file, or empty for a store in memory.
  const std::string& path() const { return path_; }
  // Whether the file could only be opened for reading, and why (empty when it is writable).
  bool readOnly() const { return !readOnlyReason_.empty(); }
  const std::string& readOnlyReason() const { return readOnlyReason_; }

 private:
  using Value = std::variant<int, float, std::string>;

  Preferences();
  bool Load(std::string& error);
  bool LoadValues(std::string& error);
  // Whether a write transaction can start; when not, the store becomes read-only with the reason.
  void CheckWritable();
  std::string WhyReadOnly(const char* sqliteSays) const;
  bool Exec(const char* sql);
  bool WriteKey(const std::string& key);
  std::string SqliteError(const char* what) const;
  void Set(std::string_view key, Value value);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::string path_;
  std::string memoryReason_;
  std::string readOnlyReason_;
  std::map<std::string, Value, std::less<>> values_;
  struct Unencoded {
    std::string plain;
    Encoder encode;
  };
  // Strings of values_ still to be made (their entry in values_ holds an empty string meanwhile).
  mutable std::map<std::string, Unencoded, std::less<>> unencoded_;
  std::set<std::string, std::less<>> dirty_;  // keys to write (or delete) at the next save
  bool clearAll_ = false;                     // the next save empties the table first
  std::string lastError_;
};

}  // namespace cp
