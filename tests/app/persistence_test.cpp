// What the player did survives the process being killed: a child plays a level headless and dies
// (SIGKILL, no exit path runs) at a point where the game must already have saved; the parent then
// reads the store as the next run would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "app/AppHarness.h"
#include "chainpop/lib/Runner.h"
#include "content/art/Art.h"
#include "support/LevelFixture.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"
#include "progress/CPlayerPrefs.h"
#include "util/GameSettings.h"

namespace {

using testsupport::LevelGame;

const std::string LEVEL = testsupport::LevelJson(1, {"1 2 3 1 2 3 1 2 3"}, 10000, 0.2f, {60.0f});

// Runs `play` in a child process that is then killed (`play` may kill it itself); false when the
// child did not die that way.
bool PlayAndKill(const std::function<void()>& play) {
  content::art::Preload();  // once, here: every child inherits the painted art
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    play();
    ::raise(SIGKILL);
    ::_exit(99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The store in `dir` as the next run opens it.
std::unique_ptr<cp::Preferences> Reopen(const TempDir& dir) {
  CPlayerPrefs::UseSettings(LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets")).prefs);
  std::string error;
  auto store = cp::Preferences::Open(dir / cp::Preferences::FILE_NAME, error);
  EXPECT_TRUE(store) << error;
  return store;
}

TEST(Persistence, AKilledLevelKeepsWhatTheStartAndThePlayerChanged) {
  const struct {
    const char* name;
    std::function<void(LevelGame&)> play;
    std::vector<std::pair<std::string, int>> kept;  // int keys (bools as 0/1) and their values
  } cases[] = {
      {"killed half a second in",
       [](LevelGame& g) { g.RunFor(0.5); },
       {{"current_level", 2}, {"num_attempt_level_2", 1}}},
      {"music and sound switched off in the pause dialog",
       [](LevelGame& g) {
         g.RunFor(0.5);
         g.Click("PauseButton");
         g.RunFor(0.5);
         g.Click("PauseMusic");
         g.Click("PauseSound");
         g.Click("PauseContinue");
         g.RunFor(0.2);
       },
       {{"music_enabled", 0}, {"sound_enabled", 0}, {"num_attempt_level_2", 1}}},
      {"a change, then the app to the background",
       [](LevelGame& g) {
         g.RunFor(0.5);
         CPlayerPrefs::SetInt("coins", 77);
         chainpop::SetApplicationPaused(g.engine, true);
       },
       {{"coins", 77}}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ASSERT_TRUE(PlayAndKill([&] {
      LevelGame g{2, {{2, LEVEL}}, &dir};
      c.play(g);
      ::raise(SIGKILL);  // with the game and its store alive: nothing on the way out saves
    })) << c.name;
    const auto store = Reopen(dir);
    ASSERT_TRUE(store);
    for (const auto& [key, value] : c.kept) EXPECT_EQ(CPlayerPrefs::GetInt(key, -1), value) << c.name << ": " << key;
  }
}

TEST(Persistence, TheScriptsBackgroundEventSavesBeforeTheRunGoesOn) {
  // The guide of level 2 is marked done by its button, which saves nothing by itself; the app
  // going to the background saves it. The child is killed once it has said so, mid-run.
  TempDir dir;
  const std::string script = dir / "s.json";
  std::ofstream(script) << R"([{"t": 0.5, "click": "GuideOk"}, {"t": 1, "background": true}])";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  content::art::Preload();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    dup2(pipeFds[1], STDERR_FILENO);
    apptest::RunMain({"--headless", "--verbose", "--level", "2", "--seconds", "3600", "--script", script,
                      "--data-dir", dir.path()});
    ::_exit(0);
  }
  close(pipeFds[1]);
  std::string log;
  char buffer[4096];
  ssize_t n = 0;
  while (log.find("app: to the background") == std::string::npos && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
    log.append(buffer, static_cast<std::size_t>(n));
  }
  kill(child, SIGKILL);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself:\n" << log;
  const auto store = Reopen(dir);
  ASSERT_TRUE(store);
  EXPECT_TRUE(CPlayerPrefs::GetBool("is_guide_TipSkipBall_done", false)) << log;
  EXPECT_EQ(CPlayerPrefs::GetInt("num_attempt_level_2", 0), 1);
}

}  // namespace
