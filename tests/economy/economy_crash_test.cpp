// The crash-point sweep over the economy's writes: a child process buys a pack, pays for a
// continue and is paid for a video, and dies at the Nth write, sync or truncate of the store's
// files. After each death the store must hold the state before or after one of those steps,
// whole: never boosters without their price, a price without its boosters, or rubies credited
// without their leaderboard score.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "economy/CurrencyController.h"
#include "economy/ShopDialog.h"
#include "level/BoosterNumber.h"
#include "platform/prefs/FaultVfs.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"
#include "progress/CPlayerPrefs.h"
#include "util/CUtils.h"
#include "util/GameSettings.h"
#include "util/JobWorker.h"

namespace {

using cp::Preferences;
// Rubies, boosters of id 3, leaderboard score.
using State = std::tuple<int, int, int>;
// Before the steps, then after each: the pack, the continue, the video.
const State STATES[] = {{16, 2, 0}, {6, 7, 0}, {0, 7, 0}, {6, 7, 6}};
constexpr int STEPS = 3;

void UseGameSettings() {
  CPlayerPrefs::UseSettings(LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets")).prefs);
  CPlayerPrefs::useRijndael(true);
}

void Prepare(const std::string& file) {
  std::string error;
  auto store = Preferences::Open(file, error);
  ASSERT_TRUE(store) << error;
  CPlayerPrefs::SetInt(CurrencyController::CURRENCY, 16);
  Quillon::Utils::SetBoosterNumber(3, 2);
  ASSERT_TRUE(CPlayerPrefs::Save());
}

State Read(const std::string& file, std::string& error) {
  auto store = Preferences::Open(file, error);
  if (!store) return {-1, -1, -1};
  return {CurrencyController::GetBalance(), Quillon::Utils::GetBoosterNumber(3), CUtils::GetLeaderboardScore()};
}

// The three steps on the faulty store; writes the number of each completed step to `fd`.
void RunSteps(const std::string& file, int fd) {
  Preferences::Options options;
  options.vfs = faultvfs::NAME;
  std::string error;
  auto store = Preferences::Open(file, error, options);
  if (!store) return;
  // The persistent object's job worker, as the game subscribes it.
  struct Worker {
    JobWorker worker;
    std::uint64_t id = CurrencyController::onBallanceIncreased.Add([this](int value) { worker.OnCurrencyIncreased(value); });
    ~Worker() { CurrencyController::onBallanceIncreased.Remove(id); }
  } worker;
  const auto report = [fd](char step) { return fd < 0 || write(fd, &step, 1) == 1; };
  if (!ShopDialog::BuyPack(3, 5) || !report(1)) return;
  if (!CurrencyController::DebitBalance(6) || !report(2)) return;
  CurrencyController::CreditBalance(6);
  report(3);
}

TEST(EconomyCrash, ABuyAContinueAndAVideoReachTheDiskWholeOrNotAtAll) {
  faultvfs::Register();
  UseGameSettings();
  long operations = 0;
  {
    TempDir dir;
    Prepare(dir / "p.sqlite3");
    faultvfs::Reset();
    RunSteps(dir / "p.sqlite3", -1);
    operations = faultvfs::control.operations;
    faultvfs::Reset();
    std::string error;
    ASSERT_EQ(Read(dir / "p.sqlite3", error), STATES[STEPS]) << error;
  }
  ASSERT_GT(operations, 3);

  for (const faultvfs::Crash mode : {faultvfs::Crash::Kill, faultvfs::Crash::PowerLoss}) {
    for (long at = 1; at <= operations; ++at) {
      TempDir dir;
      const std::string file = dir / "p.sqlite3";
      Prepare(file);
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(fds[0]);
        faultvfs::Reset();
        faultvfs::control.crashAt = at;
        faultvfs::control.crash = mode;
        RunSteps(file, fds[1]);
        _exit(0);
      }
      close(fds[1]);
      int completed = 0;
      char step = 0;
      while (read(fds[0], &step, 1) == 1) completed = step;
      close(fds[0]);
      int status = 0;
      waitpid(child, &status, 0);
      std::string error;
      const State found = Read(file, error);
      ASSERT_TRUE(error.empty()) << "operation " << at << ": " << error;
      // What the last reported step left, or the step in flight if it reached the disk first.
      const bool ok = found == STATES[completed] || (completed < STEPS && found == STATES[completed + 1]);
      EXPECT_TRUE(ok) << "operation " << at << " (after step " << completed << "): rubies " << std::get<0>(found)
                      << ", boosters " << std::get<1>(found) << ", leaderboard " << std::get<2>(found);
    }
  }
}

}  // namespace
