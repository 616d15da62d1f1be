// The engine's preferences: kinds, durability only at Save(), failing saves, unusable files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/prefs/FaultVfs.h"
#include "platform/prefs/TempDir.h"
#include "platform/prefs/Preferences.h"

namespace {

using cp::Preferences;

// Reports a failed open without stopping the test, since ASSERT cannot be used in a function that
// returns a value. The result is then null, and callers dereference it unchecked.
std::unique_ptr<Preferences> OpenOrFail(const std::string& file, const Preferences::Options& options = {}) {
  std::string error;
  auto store = Preferences::Open(file, error, options);
  EXPECT_TRUE(store) << error;
  return store;
}

// Runs `sql` on the file with a connection of its own; the first column of the first row.
std::string Query(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string result = "(error)";
  // Without SQLITE_OPEN_CREATE a missing file stays missing and gives "(error)", which a test
  // below relies on.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        // The text belongs to the statement, so it is copied into the result before the statement
        // is finalized. A null pointer here is an SQL NULL, reported as "(null)" to tell it from
        // no row, "(none)".
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        result = text != nullptr ? text : "(null)";
      } else if (rc == SQLITE_DONE) {
        result = "(none)";
      }
    }
    sqlite3_finalize(stmt);
  }
  // A handle can exist even when opening failed, so it is closed on every path; closing null does
  // nothing.
  sqlite3_close(db);
  return result;
}

TEST(Preferences, OneValuePerKeyAndOtherKindsReadAsAbsent) {
  TempDir dir;
  auto store = OpenOrFail(dir / "p.sqlite3");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", 7), 7);

  store->SetInt("a", 0);
  EXPECT_TRUE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", 7), 0);
  // A value of another kind is not converted: the stored int 0 yields the default 1.5, not 0.0.
  EXPECT_EQ(store->GetFloat("a", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("a", "none"), "none");

  store->SetString("a", "text");  // replaces the int
  EXPECT_EQ(store->KindOf("a"), Preferences::Kind::String);
  EXPECT_EQ(store->GetInt("a", 7), 7);
  EXPECT_EQ(store->GetString("a", ""), "text");

  store->SetFloat("a", 2.25f);
  EXPECT_EQ(store->GetFloat("a", 0.0f), 2.25f);
  EXPECT_EQ(store->FindString("a"), nullptr);

  store->DeleteKey("a");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->Keys(), std::vector<std::string>{});
}

TEST(Preferences, SavedValuesOfEveryKindSurviveReopening) {
  TempDir dir;
  const std::string file = dir / "p.sqlite3";
  // The explicit length keeps the bytes after the embedded zero: 'a', 0, 'b' and 0xff make 4. The
  // last byte is also not valid UTF-8, so the store must treat the text as plain bytes.
  const std::string binary("a\0b\xff", 4);
  {
    auto store = OpenOrFail(file);
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    // -0.1 has no exact binary form, so the plain equality after reopening shows that the float
    // comes back bit for bit, without rounding on the way.
    store->SetFloat("f", -0.1f);
    store->SetString("empty", "");
    store->SetString("binary", binary);
    store->SetString("utf8 key \xc3\xa9", "\xe2\x82\xac");
    store->SetString("gone", "x");
    // Set and deleted before any save, so the key must leave no row behind.
    store->DeleteKey("gone");
    ASSERT_TRUE(store->Save()) << store->lastError();
  }
  auto store = OpenOrFail(file);
  EXPECT_EQ(store->GetInt("min", 0), INT_MIN);
  EXPECT_EQ(store->GetInt("max", 0), INT_MAX);
  EXPECT_EQ(store->GetFloat("f", 0.0f), -0.1f);
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_EQ(store->GetString("binary", ""), binary);
  EXPECT_EQ(store->GetString("utf8 key \xc3\xa9", ""), "\xe2\x82\xac");
  EXPECT_FALSE(store->HasKey("gone"));

  // Delete all, then a new value: only the new value is left after the save.
  store->DeleteAll();
  store->SetInt("after", 1);
  ASSERT_TRUE(store->Save());
  // Closed explicitly first: in a plain assignment the new store would be opened while the old one
  // still existed.
  store.reset();
  store = OpenOrFail(file);
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"after"});
}

TEST(Preferences, ChangesReachTheFileOnlyAtSave) {
  TempDir dir;
  const std::string file = dir / "p.sqlite3";
  auto writer = OpenOrFail(file);
  writer->SetInt("saved", 1);
  ASSERT_TRUE(writer->Save());
  writer->SetInt("pending", 2);
  writer->DeleteKey("saved");
  EXPECT_TRUE(writer->HasPendingChanges());
  // Query() uses a second connection while the writer is still open, so it sees what is committed
  // in the file and not the writer's memory.
  EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key='saved'"), "1");
  EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key='pending'"), "(none)");

  ASSERT_TRUE(writer->Save());
  EXPECT_FALSE(writer->HasPendingChanges());
  EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key='saved'"), "(none)");
  EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key='pending'"), "2");
  // Write-ahead logging is recorded in the database file itself, so a different connection reports
  // it too.
  EXPECT_EQ(Query(file, "PRAGMA journal_mode"), "wal");
}

TEST(Preferences, TheOpenStoreIsRegisteredUntilDestroyed) {
  TempDir dir;
  // Needs every earlier store in this process to be gone, as the pointer is shared by the whole
  // program.
  ASSERT_EQ(Preferences::instance, nullptr);
  auto store = OpenOrFail(dir / "p.sqlite3");
  EXPECT_EQ(Preferences::instance, store.get());
  std::string error;
  // The failed attempt must neither replace nor clear the registration of the store that is
  // already open.
  EXPECT_FALSE(Preferences::Open(dir.path(), error));  // a folder, not a file
  EXPECT_EQ(Preferences::instance, store.get());
  store.reset();
  EXPECT_EQ(Preferences::instance, nullptr);
}

TEST(Preferences, DestroyingTheStoreSavesWhatIsPending) {
  TempDir dir;
  const std::string file = dir / "p.sqlite3";
  // The temporary store is destroyed at the end of this statement, so its destructor has saved
  // before the next line opens the file again.
  OpenOrFail(file)->SetInt("coins", 12);
  EXPECT_EQ(OpenOrFail(file)->GetInt("coins", 0), 12);
}

// One way for a save to fail, given as SQLite result codes. Each instance below sets one of the
// two codes to an error and the other to SQLITE_OK, so writes and syncs are tested apart.
struct SaveFault {
  const char* name;
  int failWrites;
  int failSyncs;
};

// The fault settings are global, so they are reset on both sides of a test. TearDown() runs even
// after a failed ASSERT, which keeps an armed fault from reaching the next test.
class PreferencesSaveFault : public testing::TestWithParam<SaveFault> {
 protected:
  void SetUp() override { faultvfs::Register(); faultvfs::Reset(); }
  void TearDown() override { faultvfs::Reset(); }
};

TEST_P(PreferencesSaveFault, FailedSaveKeepsTheValuesAndTheNextSaveWritesThem) {
  TempDir dir;
  const std::string file = dir / "p.sqlite3";
  Preferences::Options options;
  options.vfs = faultvfs::NAME;
  auto store = OpenOrFail(file, options);
  store->SetInt("coins", 10);
  store->SetString("name", "first");
  ASSERT_TRUE(store->Save());

  store->SetInt("coins", 25);
  store->SetString("big", std::string(20000, 'x'));  // several pages
  store->DeleteKey("name");
  // Armed only after the first save succeeded, so the file holds a known state, coins 10 and name
  // "first", to compare with after the failure.
  faultvfs::control.failWrites = GetParam().failWrites;
  faultvfs::control.failSyncs = GetParam().failSyncs;
  EXPECT_FALSE(store->Save());
  // The message must name the file, not just give SQLite's reason.
  EXPECT_NE(store->lastError().find(file), std::string::npos) << store->lastError();
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_EQ(store->GetInt("coins", 0), 25);
  EXPECT_FALSE(store->HasKey("name"));
  // Another reader sees the last save, whole.
  EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key='coins'"), "10");
  EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key='name'"), "first");
  // count(*) returns a row even when nothing matches, so absence reads as "0" here and not as
  // "(none)".
  EXPECT_EQ(Query(file, "SELECT count(*) FROM prefs WHERE key='big'"), "0");
  // Still failing: still pending.
  EXPECT_FALSE(store->Save());

  faultvfs::Reset();
  // Nothing was set again since the failures, so the values checked below can only come from the
  // changes kept pending through two failed saves.
  ASSERT_TRUE(store->Save()) << store->lastError();
  EXPECT_FALSE(store->HasPendingChanges());
  store.reset();
  EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
  auto reopened = OpenOrFail(file);
  EXPECT_EQ(reopened->GetInt("coins", 0), 25);
  EXPECT_EQ(reopened->GetString("big", "").size(), 20000u);
  EXPECT_FALSE(reopened->HasKey("name"));
}

// The last argument turns each fault's name into the test's suffix, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Faults, PreferencesSaveFault,
                         testing::Values(SaveFault{"DiskFull", SQLITE_FULL, SQLITE_OK},
                                         SaveFault{"ReadOnlyFileSystem", SQLITE_IOERR_WRITE, SQLITE_OK},
                                         SaveFault{"SyncFails", SQLITE_OK, SQLITE_IOERR_FSYNC}),
                         [](const testing::TestParamInfo<SaveFault>& fault) { return std::string(fault.param.name); });

// A real write failure from the kernel: the file size limit turns every write that grows a file
// into EFBIG, as a full disk does with ENOSPC.
TEST(Preferences, SaveFailsOnARealWriteErrorAndSucceedsOnceSpaceIsBack) {
  TempDir dir;
  const std::string file = dir / "p.sqlite3";
  {
    auto store = OpenOrFail(file);
    store->SetInt("coins", 10);
    ASSERT_TRUE(store->Save());
  }
  // The limit applies to a whole process, so a child takes it and the parent keeps writing freely.
  // The store was closed above because an SQLite connection must not be carried across a fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Exit codes: 0 all as expected, 10 + step of the first surprise.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string error;
    auto store = Preferences::Open(file, error);
    if (!store) _exit(10);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit saved = limit;
    // Only the soft limit is lowered, to the file's present size, so the child may raise it again
    // without privileges. SIGXFSZ is ignored above because by default it would kill the child
    // instead of letting the write fail.
    limit.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(file));
    setrlimit(RLIMIT_FSIZE, &limit);
    store->SetInt("coins", 25);
    // Far larger than the limit, which holds for each file the process writes, the journal
    // included.
    store->SetString("big", std::string(200000, 'x'));
    if (store->Save()) _exit(11);
    if (store->GetInt("coins", 0) != 25 || !store->HasPendingChanges()) _exit(12);
    setrlimit(RLIMIT_FSIZE, &saved);
    if (!store->Save()) _exit(13);
    // _exit() runs no destructors, so the store is closed by hand. Leaving through _exit() also
    // keeps the child from returning into the test, where its copy of the TempDir would delete the
    // folder the parent still checks.
    store.reset();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(OpenOrFail(file)->GetInt("coins", 0), 25);
}

// Runs `body` in a child process that cannot write where permissions forbid it (as root, by
// becoming an unprivileged user that owns `dir`); the child's exit code, or -1.
template <typename Body>
int AsUnprivilegedChild(const std::string& dir, Body body) {
  constexpr uid_t NOBODY = 65534;
  // Root is not stopped by permission bits, so under root the read-only steps would succeed. The
  // files are handed to the other user before the fork, while the process still may do so.
  if (geteuid() == 0) {
    // The temporary folder above is the owner's alone.
    chmod(std::filesystem::path(dir).parent_path().c_str(), 0755);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      if (chown(entry.path().c_str(), NOBODY, NOBODY) != 0) return -1;
    }
    // The iterator visits what is inside the folder but not the folder itself.
    if (chown(dir.c_str(), NOBODY, NOBODY) != 0) return -1;
  }
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The group goes first: after setuid() the process may no longer change it. 90 lies apart from
    // the step numbers the body returns.
    if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) _exit(90);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Preferences, ReadOnlyFolderOrFile) {
  TempDir dir;
  const std::string data = dir / "data";
  const std::string file = data + "/" + Preferences::FILE_NAME;
  {
    std::string error;
    // The folder does not exist yet; opening through it creates both the folder and the file.
    auto store = Preferences::OpenInFolder(data, error);
    ASSERT_TRUE(store) << error;
    store->SetInt("coins", 10);
    ASSERT_TRUE(store->Save());
  }
  // Exit codes: 0 as expected, otherwise the step that surprised.
  const int code = AsUnprivilegedChild(data, [&] {
    std::string error;
    // Made read-only while the store is open: the journal is already there, saves go on.
    auto store = Preferences::Open(file, error);
    if (!store) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    chmod(file.c_str(), 0444);
    chmod(data.c_str(), 0555);
    store->SetInt("coins", 11);
    if (!store->Save()) return 2;
    store.reset();
    // Read-only at start (file and folder, then the file alone): the store opens for reading,
    // with the stored progress, and every save fails with the file and the reason.
    for (const char* reason : {"the file is read-only", "the file is read-only"}) {
      // In the first round file and folder are both read-only. The chmod at the end of the round
      // makes the folder writable, so the second tests the file alone and must give the same
      // reason.
      store = Preferences::Open(file, error);
      if (!store || store->GetInt("coins", 0) != 11) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
      }
      if (!store->readOnly() || store->readOnlyReason() != reason) return 4;
      // This 12 must never reach the file, not even when the store is destroyed with it pending;
      // the steps below still expect 11.
      store->SetInt("coins", 12);
      if (store->Save() || store->lastError().find(file) == std::string::npos ||
          store->lastError().find(reason) == std::string::npos) {
        return 5;
      }
      store.reset();
      chmod(data.c_str(), 0755);
    }
    // Only the folder: the file cannot get its journal beside it.
    chmod(file.c_str(), 0644);
    // The side files may remain from the steps above, and with them in place nothing would need
    // creating. remove() only returns false if they are already gone.
    std::filesystem::remove(file + "-wal");
    std::filesystem::remove(file + "-shm");
    chmod(data.c_str(), 0555);
    store = Preferences::Open(file, error);
    if (!store || store->GetInt("coins", 0) != 11 || !store->readOnly()) {
      std::fprintf(stderr, "%s\n", store ? store->readOnlyReason().c_str() : error.c_str());
      return 6;
    }
    store.reset();
    chmod(data.c_str(), 0755);
    store = Preferences::Open(file, error);
    // Being read-only is judged anew at each open, so the same file takes saves again once the
    // folder is writable.
    if (!store || store->readOnly() || store->GetInt("coins", 0) != 11) return 7;
    store->SetInt("coins", 12);
    if (!store->Save()) return 8;
    return 0;
  });
  EXPECT_EQ(code, 0);
}

TEST(Preferences, UnusableFilesAreReportedWithTheirPath) {
  TempDir dir;
  const std::string garbage = dir / "garbage.sqlite3";
  std::ofstream(garbage) << "this is not a database, only text that is long enough to be read";
  const std::string newer = dir / "newer.sqlite3";
  ASSERT_EQ(Query(newer, "PRAGMA user_version"), "(error)");  // not there yet
  {
    sqlite3* db = nullptr;
    sqlite3_open(newer.c_str(), &db);
    // Writing the version makes a valid database whose only flaw is the number 7, outside the
    // accepted 0 to 1.
    sqlite3_exec(db, "PRAGMA user_version=7", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const auto garbageSize = std::filesystem::file_size(garbage);
  std::string error;
  EXPECT_FALSE(Preferences::Open(garbage, error));
  EXPECT_NE(error.find(garbage), std::string::npos) << error;
  EXPECT_EQ(std::filesystem::file_size(garbage), garbageSize);  // left as it was

  // Cleared so that an old message cannot satisfy the next check.
  error.clear();
  EXPECT_FALSE(Preferences::Open(newer, error));
  EXPECT_NE(error.find("user_version"), std::string::npos) << error;

  // Once "cannot read the preferences: not an error".
  const std::string negative = dir / "negative.sqlite3";
  {
    sqlite3* db = nullptr;
    sqlite3_open(negative.c_str(), &db);
    sqlite3_exec(db, "PRAGMA user_version=-5", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  error.clear();
  EXPECT_FALSE(Preferences::Open(negative, error));
  EXPECT_EQ(error, negative + ": user_version: expected 0 to 1, found -5 (not a preferences file of this game)");

  error.clear();
  std::ofstream(dir / "file") << "x";
  EXPECT_FALSE(Preferences::OpenInFolder(dir / "file", error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;

  // A store without a file keeps values like any other, but its saves fail and say why.
  auto memory = Preferences::InMemory(error);
  memory->SetInt("coins", 3);
  EXPECT_EQ(memory->GetInt("coins", 0), 3);
  EXPECT_FALSE(memory->Save());
  EXPECT_NE(memory->lastError().find("in memory"), std::string::npos);
}

TEST(Preferences, ASharedMemoryFileThatIsAFolderOpensReadOnlyAndSaysSo) {
  // Saves once failed only when made ("attempt to write a readonly database"), and the prefs
  // tool exited 0 around them.
  TempDir dir;
  const std::string file = dir / "p.sqlite3";
  {
    auto store = OpenOrFail(file);
    store->SetInt("coins", 10);
    ASSERT_TRUE(store->Save());
  }
  std::filesystem::remove(file + "-shm");
  // A folder in its place stops SQLite from opening the shared memory file that write-ahead
  // logging uses.
  std::filesystem::create_directory(file + "-shm");
  std::string error;
  auto store = Preferences::Open(file, error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->GetInt("coins", 0), 10);
  // The trouble must show right at opening, not first at a failed save.
  EXPECT_TRUE(store->readOnly());
  EXPECT_NE(store->readOnlyReason().find("'" + file + "-shm' is not a file"), std::string::npos)
      << store->readOnlyReason();
  store->SetInt("coins", 11);
  EXPECT_FALSE(store->Save());
  EXPECT_NE(store->lastError().find("-shm' is not a file"), std::string::npos) << store->lastError();
}

TEST(Preferences, RowsOfAnUnknownFormAreIgnoredAndLeftInTheFile) {
  TempDir dir;
  const std::string file = dir / "p.sqlite3";
  // The destructor's save creates the table that the raw INSERT below needs.
  OpenOrFail(file)->SetInt("good", 1);
  {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Five rows do not fit their kind: text as an int, 5000000000 above INT_MAX (2147483647), the
    // unknown kind 'long', a blob as a string and a NULL float. The sixth, an integer 2 stored as
    // a float, is accepted.
    sqlite3_exec(db,
                 "INSERT INTO prefs VALUES('text-as-int', 'int', 'twelve'), ('huge', 'int', 5000000000),"
                 " ('odd-kind', 'long', 3), ('blob', 'string', x'00ff'), ('null', 'float', NULL),"
                 " ('int-as-float', 'float', 2)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  auto store = OpenOrFail(file);
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"good", "int-as-float"}));
  EXPECT_EQ(store->GetFloat("int-as-float", 0.0f), 2.0f);
  store->SetInt("other", 2);
  ASSERT_TRUE(store->Save());
  // One good row, six inserted by hand and "other" make 8, so the save removed none of the ignored
  // rows.
  EXPECT_EQ(Query(file, "SELECT count(*) FROM prefs"), "8");
  // Written by the game: the row is replaced.
  store->SetInt("text-as-int", 12);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key='text-as-int'"), "12");
}

}  // namespace
