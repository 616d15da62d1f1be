// The crash-point sweep: a child process writes and saves a fixed sequence of changes and dies at
// the Nth write, sync or truncate of the store's files, for every N the sequence reaches, as a
// killed process, as a power loss (unsynced writes lost) and as a torn power loss (some unsynced
// writes kept, the last one half written). After each death the store must open, pass SQLite's
// integrity check and hold exactly what the last completed save left (or the save in flight,
// whole, if it reached the disk before the child could report it).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <variant>

#include "platform/prefs/FaultVfs.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"

namespace {

using cp::Preferences;
using Value = std::variant<int, float, std::string>;
using State = std::map<std::string, Value>;

constexpr int SAVES = 7;
// A small checkpoint threshold, so that checkpoints (and the journal's restart) happen inside the
// sweep too.
constexpr int CHECKPOINT_PAGES = 4;

// The changes of save number `i`, applied to the store and to the model alike.
template <typename Sink>
void Changes(int i, Sink& sink) {
  if (i == 4) sink.DeleteAll();
  for (int j = 0; j < 5; ++j) sink.SetInt("level_" + std::to_string(j), i * 10 + j);
  sink.SetFloat("volume", 0.25f * static_cast<float>(i));
  // Texts of a few pages, so that a save spans several frames of the journal.
  sink.SetString("cache", std::string(static_cast<std::size_t>(1000 + (i * 3700) % 9000), static_cast<char>('a' + i)));
  if (i % 2 == 1) sink.DeleteKey("level_3");
  if (i == 2) sink.SetString("once", "here until the wipe");
}

struct Model {
  State state;
  void DeleteAll() { state.clear(); }
  void DeleteKey(const std::string& k) { state.erase(k); }
  void SetInt(const std::string& k, int v) { state[k] = v; }
  void SetFloat(const std::string& k, float v) { state[k] = v; }
  void SetString(const std::string& k, const std::string& v) { state[k] = v; }
};

// The expected contents after each completed save; index 0 is the empty store.
std::vector<State> ExpectedStates() {
  std::vector<State> states{State{}};
  Model model;
  for (int i = 0; i < SAVES; ++i) {
    Changes(i, model);
    states.push_back(model.state);
  }
  return states;
}

State ReadState(const Preferences& store) {
  State state;
  for (const std::string& key : store.Keys()) {
    switch (*store.KindOf(key)) {
      case Preferences::Kind::Int: state[key] = *store.FindInt(key); break;
      case Preferences::Kind::Float: state[key] = *store.FindFloat(key); break;
      case Preferences::Kind::String: state[key] = *store.FindString(key); break;
    }
  }
  return state;
}

// Opens, saves the whole sequence and closes; writes the number of each completed save to `fd`.
void RunSequence(const std::string& file, int fd) {
  Preferences::Options options;
  options.vfs = faultvfs::NAME;
  options.walAutoCheckpointPages = CHECKPOINT_PAGES;
  std::string error;
  auto store = Preferences::Open(file, error, options);
  if (!store) return;
  for (int i = 0; i < SAVES; ++i) {
    Changes(i, *store);
    if (!store->Save()) return;
    const char done = static_cast<char>(i + 1);
    if (fd >= 0 && write(fd, &done, 1) != 1) return;
  }
  store.reset();
}

std::string IntegrityCheck(const std::string& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

struct Figures {
  int crashPoints = 0;
  int valuesLost = 0;
  int failedToOpen = 0;
  int failedIntegrity = 0;
  int mismatched = 0;  // stores holding neither the last completed save nor the next one, whole
};

TEST(PreferencesCrash, EveryCompletedSaveSurvivesADeathAtAnyPoint) {
  faultvfs::Register();
  const std::vector<State> expected = ExpectedStates();

  // A clean run counts the I/O operations of the sequence.
  long operations = 0;
  {
    TempDir dir;
    faultvfs::Reset();
    RunSequence(dir / "p.sqlite3", -1);
    operations = faultvfs::control.operations;
    faultvfs::Reset();
    std::string error;
    auto store = Preferences::Open(dir / "p.sqlite3", error);
    ASSERT_TRUE(store) << error;
    ASSERT_EQ(ReadState(*store), expected.back());
  }
  ASSERT_GT(operations, 20);

  const std::pair<faultvfs::Crash, const char*> modes[] = {
      {faultvfs::Crash::Kill, "process killed"},
      {faultvfs::Crash::PowerLoss, "power loss"},
      {faultvfs::Crash::Torn, "power loss, torn writes"}};
  Figures total;
  for (const auto& [mode, name] : modes) {
    Figures figures;
    for (long at = 1; at <= operations; ++at) {
      TempDir dir;
      const std::string file = dir / "p.sqlite3";
      int pipeFds[2];
      ASSERT_EQ(pipe(pipeFds), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(pipeFds[0]);
        faultvfs::Reset();
        faultvfs::control.crashAt = at;
        faultvfs::control.crash = mode;
        RunSequence(file, pipeFds[1]);
        _exit(0);
      }
      close(pipeFds[1]);
      int completed = 0;
      char done = 0;
      while (read(pipeFds[0], &done, 1) == 1) completed = done;
      close(pipeFds[0]);
      int status = 0;
      waitpid(child, &status, 0);
      ++figures.crashPoints;
      EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && completed == SAVES))
          << name << ", operation " << at << ": the child neither died nor finished";

      std::string error;
      auto store = Preferences::Open(file, error);
      if (!store) {
        ++figures.failedToOpen;
        ADD_FAILURE() << name << ", operation " << at << ": " << error;
        continue;
      }
      const State found = ReadState(*store);
      store.reset();
      if (IntegrityCheck(file) != "ok") {
        ++figures.failedIntegrity;
        ADD_FAILURE() << name << ", operation " << at << ": integrity check failed";
      }
      const State& last = expected[static_cast<std::size_t>(completed)];
      const bool next = completed < SAVES && found == expected[static_cast<std::size_t>(completed) + 1];
      if (found != last && !next) {
        ++figures.mismatched;
        int lost = 0;
        // Lost: a value of the last completed save that is there neither as it was nor as the
        // save in flight would have left it.
        const State* following = completed < SAVES ? &expected[static_cast<std::size_t>(completed) + 1] : nullptr;
        for (const auto& [key, value] : last) {
          const auto it = found.find(key);
          if (it != found.end() && it->second == value) continue;
          if (following != nullptr) {
            const auto later = following->find(key);
            if (later == following->end() ? it == found.end() : (it != found.end() && it->second == later->second)) {
              continue;
            }
          }
          ++lost;
        }
        figures.valuesLost += lost;
        ADD_FAILURE() << name << ", operation " << at << ": after save " << completed << ", " << lost
                      << " values lost";
      }
    }
    std::printf("[ sweep    ] %s: %d crash points, %d values lost, %d stores failed to open, %d failed the "
                "integrity check, %d matched no save\n",
                name, figures.crashPoints, figures.valuesLost, figures.failedToOpen, figures.failedIntegrity,
                figures.mismatched);
    total.crashPoints += figures.crashPoints;
    total.valuesLost += figures.valuesLost;
    total.failedToOpen += figures.failedToOpen;
  }
  RecordProperty("crash_points", total.crashPoints);
  RecordProperty("values_lost", total.valuesLost);
  RecordProperty("stores_failed_to_open", total.failedToOpen);
  EXPECT_EQ(total.valuesLost, 0);
  EXPECT_EQ(total.failedToOpen, 0);
}

}  // namespace
