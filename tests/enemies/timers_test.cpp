// The level countdown, the bomb timer, the time-bonus spawner and the ice bomb in real levels.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/LevelFixture.h"
#include "content/levels/LevelFile.h"
#include "enemies/TimerCountdown.h"
#include "enemies/Timers.h"
#include "enemies/UltimateIceBoom.h"
#include "platform/debug/DebugHooks.h"
#include "platform/ui/Graphic.h"

namespace {

// The path is built from the source directory macro, so the working directory does not matter. A
// file that can't be opened leaves the text empty, and the parser throws on that.
nlohmann::json Fixture(const std::string& name) {
  std::ifstream in(CHAINPOP_SOURCE_DIR "/tests/enemies/obstacles/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// Runs the given JSON as level 1, handed over as text, so a test can alter a fixture in memory
// without writing a file.
struct Game : testsupport::LevelGame {
  explicit Game(const nlohmann::json& level) : LevelGame(1, {{1, level.dump()}}) {}
  nlohmann::json Dump() {
    nlohmann::json d = nlohmann::json::object();
    scene().debug().WriteDump(d);
    return d;
  }
  // Gives an empty string while there is no countdown or no text object, so an early call fails a
  // comparison instead of crashing.
  std::string TimerText() {
    auto* t = TimerCountdown::instance;
    return t && t->timerCountdown ? t->timerCountdown->Get<cp::ui::Text>()->text : std::string();
  }
};

// Replaces the whole settings object of the fixture's first entry, which therefore has to be the
// countdown. Settings the fixture had there are dropped.
nlohmann::json Countdown(int timed, bool winOrLose) {
  nlohmann::json level = Fixture("countdown");
  level["quad"]["objects"][0]["settings"] = {{"timed", timed}, {"winOrLose", winOrLose}};
  return level;
}

TEST(TimerCountdown, CountsDownWithTheHurryUpAtTen) {
  Game game(Countdown(12, false));
  ASSERT_TRUE(game.RunUntil([] { return TimerCountdown::instance != nullptr; }, 1.0));
  const double start = game.now();
  struct Step {
    double at;
    const char* text;
    bool hurry;
  };
  // Each look comes 0.05 s after a whole second, clear of the frame in which the number changes.
  // Starting at 12, the text shows 11 after 1.05 s. The hurry-up holds at 10 only and is off again
  // at 9.
  for (const Step& s : {Step{1.05, "Timer:  11", false}, Step{2.05, "Timer:  10", true}, Step{3.05, "Timer:  9", false}}) {
    // This takes an absolute game time, not a duration, hence the added start.
    game.engine.RunUntil(start + s.at);
    EXPECT_EQ(game.TimerText(), s.text) << s.at;
    EXPECT_EQ(game.Dump()["timer"]["hurryUp"], s.hurry) << s.at;
  }
  EXPECT_EQ(game.Dump()["timer"]["timed"], 9);
  game.engine.RunUntil(start + 12.1);
  EXPECT_EQ(game.main().status, MainController::Status::Completed);
  EXPECT_FALSE(game.main().isWin);
  EXPECT_FALSE(TimerCountdown::instance->timerCountdown->activeSelf());
}

TEST(TimerCountdown, NothingLeftEndsTheLevelAtOnce) {
  Game game(Countdown(0, false));
  game.RunFor(0.05);  // the backdrop and its objects are made in the level's first frames
  EXPECT_TRUE(TimerCountdown::instance->ranOut());
  EXPECT_EQ(game.main().status, MainController::Status::Completed);
  EXPECT_FALSE(game.main().isWin);
}

TEST(TimerCountdown, RunningOutWinsWhenSet) {
  Game game(Countdown(3, true));
  // The 10 s are only an upper bound for a 3 s count. The result can be ignored because the next
  // line checks the status itself.
  game.RunUntil([&] { return game.main().status == MainController::Status::Completed; }, 10.0);
  EXPECT_EQ(game.main().status, MainController::Status::Completed);
  EXPECT_TRUE(game.main().isWin);
}

// A level that has already ended ignores the countdown: a win counted after a loss would turn
// the lost level into a won one.
TEST(TimerCountdown, AnEndedLevelIgnoresIt) {
  // Set to win on running out, so a countdown that still counted would turn isWin true.
  Game game(Countdown(2, true));
  game.main().OnComplete();  // lost before the count runs out
  // Longer than the 2 s count. The ranOut check then proves the count did reach its end, without
  // which the checks after it would prove nothing.
  game.RunFor(3.0);
  EXPECT_TRUE(TimerCountdown::instance->ranOut());
  EXPECT_FALSE(game.main().isWin);
  EXPECT_EQ(game.main().numCompletePaths, 0);
}

TEST(BombTime, EachDigitStaysAsManySecondsAsItShowsThenTheLevelIsLost) {
  Game game(Fixture("bomb_time"));
  // A digit below 0 means the bomb has not picked its first one yet, so timing starts only once a
  // real digit is up.
  auto started = [&] {
    const BombTime* b = game.scene().FindFirst<BombTime>();
    return b && b->digit() >= 0;
  };
  ASSERT_TRUE(game.RunUntil(started, 1.0));
  const BombTime& bomb = *game.scene().FindFirst<BombTime>();
  EXPECT_EQ(game.Dump()["bombTime"]["digit"], bomb.digit());
  const double start = game.now();
  std::vector<std::pair<int, double>> shown;  // digit, when it appeared
  // The 40 s cap lies above the longest count of 28 s. A bomb that never ends the level leaves the
  // loop there, and lostAt becomes -1 and fails.
  while (game.main().status == MainController::Status::Playing && game.now() < start + 40.0) {
    const int digit = bomb.digit();
    if (shown.empty() || shown.back().first != digit) shown.push_back({digit, game.now() - start});
    game.engine.Step();
  }
  ASSERT_FALSE(shown.empty());
  const int first = shown.front().first;
  ASSERT_TRUE(first >= 5 && first <= 7) << first;
  // One entry for each digit from the first down to 0, so a start at 5 gives six entries.
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(first + 1));
  for (std::size_t i = 1; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].first, shown[i - 1].first - 1);
    // The gap belongs to the earlier digit: after a 5 shown at 0 s, the 4 appears at 5 s and the 3
    // at 9 s.
    EXPECT_NEAR(shown[i].second - shown[i - 1].second, shown[i - 1].first, 0.02);
  }
  const double lostAt = game.main().status == MainController::Status::Completed ? game.now() - start : -1.0;
  // The sum of the digits shown: 5+4+3+2+1 = 15, plus 6 makes 21, plus 7 makes 28. The 0 adds no
  // time.
  const double expected = first == 5 ? 15.0 : first == 6 ? 21.0 : 28.0;
  EXPECT_NEAR(lostAt, expected, 0.05);
  EXPECT_FALSE(game.main().isWin);
}

TEST(BombTime, RemovedFirstNothingHappens) {
  Game game(Fixture("bomb_time"));
  game.RunFor(1.0);
  auto* bomb = game.scene().FindFirst<BombTime>();
  ASSERT_NE(bomb, nullptr);
  game.scene().Destroy(bomb->object());
  // Longer than the 28 s a bomb starting at 7 would need, so the level would have ended whatever
  // digit was drawn.
  game.RunFor(30.0);
  EXPECT_EQ(game.main().status, MainController::Status::Playing);
}

TEST(HienTimerBall, MakesTimeBallsAtItsPoints) {
  Game game(Fixture("time_balls"));
  game.RunFor(6.1);
  const auto balls = game.scene().FindAllWithTag("BallTime");
  EXPECT_EQ(balls.size(), 3u);
  for (const cp::Object* b : balls) {
    const cp::Vec3 p = b->position();
    // Exact comparison works because these whole numbers have exact float values. Any of the three
    // points is accepted for each ball, so repeats pass.
    EXPECT_TRUE((p.x == -2 && p.y == 3) || (p.x == 0 && p.y == 1) || (p.x == 2 && p.y == -1)) << p.x << "," << p.y;
  }
}

TEST(UltimateIceBoom, ShowsThenCountsDownAndBlasts) {
  Game game(Fixture("ice_bomb"));
  game.RunFor(0.05);
  UltimateIceBoom* ice = UltimateIceBoom::instance;
  ASSERT_NE(ice, nullptr);
  EXPECT_FALSE(ice->boss->activeSelf());
  game.RunFor(1.1);
  EXPECT_TRUE(ice->boss->activeSelf());
  EXPECT_TRUE(ice->plane->activeSelf());
  EXPECT_LT(game.Dump()["iceBomb"]["time"].get<float>(), 2.0f);
  // The static value has to follow the bomb's own time while it counts.
  EXPECT_NEAR(TimerNo::hearth, ice->time, 1e-6f);
  // At 60 frames a second, 201 frames take about 3.35 s, so 4 s more leaves room to spare.
  game.RunFor(4.0);  // 2 s counted a hundredth per frame: 201 frames
  EXPECT_FALSE(game.Dump()["iceBomb"]["flag"].get<bool>());
  EXPECT_FALSE(ice->boss->activeSelf());
}

TEST(LevelObstacles, BadSettingsNameTheField) {
  using nlohmann::json;
  // Each entry has a single fault, so the message can't be about something else: the one with time
  // 0 also gives a valid point, and the one without a point has a valid time.
  const std::pair<json, const char*> cases[] = {
      {{{"template", "TimerCountdown"}, {"settings", {{"timed", 2.5}}}}, "settings.timed: expected whole seconds"},
      {{{"template", "TimerCountdown"}, {"settings", {{"winOrLose", 1}}}}, "settings.winOrLose: expected true or false"},
      {{{"template", "HienTimerBall"}, {"settings", {{"time", 1}}}}, "settings.point: expected a list of at least 1 point"},
      {{{"template", "HienTimerBall"}, {"settings", {{"time", 0}, {"point", {{0, 0}}}}}}, "settings.time: expected seconds above 0"},
      {{{"template", "BombTime"}, {"settings", {{"a", 6}}}}, "settings.a: unknown field of a BombTime"},
      {{{"template", "UltimateIceBoom"}, {"settings", {{"timeH", -1}}}}, "settings.timeH: expected seconds, 0 or more"},
  };
  for (const auto& [entry, message] : cases) {
    json level = Fixture("countdown");
    // The bad entry becomes the only object, which is why the expected message names index 0.
    level["quad"]["objects"] = json::array({entry});
    const content::LevelLoad load = content::ParseLevel(level.dump(), "Level_8.json");
    EXPECT_FALSE(load.ok());
    // Looks for the text anywhere in the message, so other words around it don't matter.
    EXPECT_NE(load.Message().find(std::string("Level_8.json: quad.objects[0].") + message), std::string::npos) << load.Message();
  }
}

}  // namespace
