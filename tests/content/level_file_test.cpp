// Level files: every fault is refused with the file, the field and what was expected; missing
// fields take their defaults; the shipped starter levels load and stay on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/LevelScene.h"
#include "content/levels/LevelFile.h"
#include "platform/tween/CatmullRom.h"
#include "shooter/BallShooter.h"

namespace {

using content::LevelLoad;
using content::ParseLevel;

// One valid path, for texts that are about something else.
const std::string PATH = R"("paths": [{"nodes": [[0, 0], [1, 1], [2, 0]]}])";

// Joins extra fields to PATH inside one object, adding the comma only when there are fields:
// Level("") is just the paths, while a speed field gives {"paths": [...], "speed": 0}. Texts whose
// fault lies in the paths are written out whole instead, as PATH would put a second "paths" key
// beside theirs.
std::string Level(const std::string& fields) { return "{" + PATH + (fields.empty() ? "" : ", " + fields) + "}"; }

// A ball list of n tokens; a list of n control points.
std::string Tokens(int n) {
  // The first token stands before the loop, which adds n - 1 more, so Tokens(1001) holds exactly
  // 1001 balls, one over the limit. Any n below 1 still gives one token.
  std::string list = "1";
  for (int i = 1; i < n; ++i) list += " 1";
  return list;
}
std::string Nodes(int n) {
  // Coordinates cycle through 0 to 6 and 0 to 4, far inside the 1000-unit bound, so that a list of
  // 2001 points is at fault for its count alone.
  std::string list = "[[0, 0]";
  for (int i = 1; i < n; ++i) list += ", [" + std::to_string(i % 7) + ", " + std::to_string(i % 5) + "]";
  return list + "]";
}

TEST(LevelFile, EveryFaultNamesTheFileTheFieldAndWhatWasExpected) {
  struct Case {
    std::string text;
    std::string fault;  // the line that must be among the faults, after "Level_9.json: "
  };
  // Each fault text is matched as a prefix, so an entry may stop short of the end of the real
  // message, but what it does give must match to the letter. Changing the wording of a message in
  // the parser means changing it here too.
  const Case cases[] = {
      {Level(R"("sped": 1)"), "sped: unknown field"},
      {Level(R"("sp\u0000e\nd": 1)"), "sp\\x00e\\nd: unknown field"},  // control characters are escaped
      {Level(R"("itemConfig": {"maxItem": 2})"), "itemConfig.maxItem: unknown field"},
      {Level(R"("attacks": [{"listBall": "1 2"}])"), "attacks[0].listBall: unknown field"},
      {Level(R"("speed": "fast")"), "speed: expected a number, found \"fast\""},
      {Level(R"("speed": 0)"), "speed: expected a speed above 0"},
      {Level(R"("numPaths": 1.5)"), "numPaths: expected an integer, found 1.5"},
      {Level(R"("attacks": {"listBalls": "1"})"), "attacks: expected a list of waves"},
      {Level(R"("numPaths": 3)"), "numPaths: expected 1 or 2, found 3"},
      {Level(R"("numPaths": 0)"), "numPaths: expected 1 or 2, found 0"},
      {Level(R"("numPaths": 2)"), "paths: expected at least numPaths (2) paths, found 1"},
      {R"({"paths": [{}]})", "paths[0].nodes: expected a list of at least 1 control point, found nothing"},
      {R"({"paths": [{"nodes": []}]})", "paths[0].nodes: expected a list of at least 1 control point, found 0"},
      {R"({"paths": [{"nodes": [[0, 0], [1]]}]})", "paths[0].nodes[1]: expected a point [x, y] or [x, y, z], found [1]"},
      {R"({"paths": [{"nodes": [[0, 0], [1, "a"]]}]})", "paths[0].nodes[1]: expected a point of numbers"},
      {R"({"paths": [{"nodes": [[0, 0], [0, 1001]]}]})", "paths[0].nodes[1]: expected a point within 1000 world units of the origin, found [0,1001]"},
      {R"({"paths": [{"nodes": )" + Nodes(2001) + "}]}", "paths[0].nodes: expected at most 2000 control points, found 2001"},
      {Level(R"("attacks": [{"ballFrom": 9, "ballTo": 5}])"), "attacks[0].ballFrom: expected at most ballTo (5), found 9"},
      {Level(R"("attacks": [{"ballFrom": 2, "ballTo": 5, "numHidden": -1}])"), "attacks[0].numHidden: expected a count from 0 to 1000, found -1"},
      {Level(R"("attacks": [{"listBalls": "1", "numStone": -2}])"), "attacks[0].numStone: expected a count from 0 to 1000, found -2"},
      // No wave is longer than a path can hold, listed or drawn.
      {Level(R"("attacks": [{"ballFrom": 2, "ballTo": 1001}])"), "attacks[0].ballTo: expected a count from 0 to 1000, found 1001"},
      {Level(R"("attacks": [{"ballFrom": 2, "ballTo": 5, "numGhost": 4000}])"), "attacks[0].numGhost: expected a count from 0 to 1000, found 4000"},
      {Level(R"("attacks": [{"listBalls": ")" + Tokens(1001) + R"("}])"), "attacks[0].listBalls: expected at most 1000 balls, found 1001"},
      {Level(R"("attacks": [{"listBalls": "1", "delay": -1}])"), "attacks[0].delay: expected seconds, 0 or more, found -1"},
      {Level(R"("attacks": [{"listBalls": "1 i 2"}])"), "attacks[0].listBalls: token 2 \"i\": expected an ice count 1 to 4"},
      {Level(R"("colorball": 7)"), "colorball: expected a number of colours from 1 to 6, found 7"},
      {Level(R"("colorball": 0)"), "colorball: expected a number of colours from 1 to 6, found 0"},
      {Level(R"("maxSameBalls": 0)"), "maxSameBalls: expected a count of at least 1, found 0"},
      {Level(R"("itemConfig": {"randomCoef": 120})"), "itemConfig.randomCoef: expected a percentage from 0 to 100"},
      {Level(R"("shooterType": "Left")"), "shooterType: expected \"Rotate\", \"Up\" or \"Down\", found \"Left\""},
      {Level(R"("cannonPosition": [0])"), "cannonPosition: expected a point [x, y] or [x, y, z], found [0]"},
      {Level(R"("score": 0)"), "score: expected a score above 0, found 0"},
      {Level(R"("quad": {"objects": [{"template": "Dragon"}]})"), "quad.objects[0].template: expected a known template (Ban, Ban1, BanOGIua, BanOGIua1, BanOTren2, BanOTren3, BanSkull, BombTime, BossManager, BossManager2, BossManager3, BossManager4, BossManagerDacBiet, ConBossBanOGiua, ConChanBossBan, ConChanHienRa, Decoration, Fireer, HienThiConChanKivoDiNgang, HienTimerBall, ItemBoomb, MoveCannon, MoveCannonLeft, MoveCannonRight, PathedProjectileSpawner, QuaySung, RubyIncrease, SpriteBan, TatHienVatChan, TimerCountdown, UltimateIceBoom), found \"Dragon\""},
      {Level(R"("quad": {"objects": [{"position": [0, 0]}]})"), "quad.objects[0].template: expected a template name, found nothing"},
      {Level(R"("quad": {"objects": [{"template": "Decoration", "settings": {"scale": -1}}]})"), "quad.objects[0].settings.scale: expected a number above 0"},
      {Level(R"("quad": {"backdrop": 3})"), "quad.backdrop: expected a string, found 3"},
      {"[1, 2]", "expected an object of level fields, found [1,2]"},
      {"{\"speed\": 1,", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // The level text is passed in directly; the name is the label that each fault must start with.
    const LevelLoad load = ParseLevel(c.text, "Level_9.json");
    // EXPECT rather than ASSERT, so one text that wrongly loads doesn't keep the rest of the table
    // from being tried.
    EXPECT_FALSE(load.ok()) << c.text;
    bool found = false;
    for (const std::string& f : load.faults) {
      // rfind with position 0 can match only at the very start, which makes it a prefix test: it
      // gives 0 on a match and npos otherwise.
      EXPECT_EQ(f.rfind("Level_9.json: ", 0), 0u) << f;
      // A text may raise further faults besides the wanted one. It is enough that one of them
      // begins with the expected line.
      found = found || f.find("Level_9.json: " + c.fault) == 0;
    }
    EXPECT_TRUE(found) << c.text << "\n  wanted: " << c.fault << "\n  got: " << load.Message();
  }
}

TEST(LevelFile, EveryFaultOfAFileIsReportedAtOnce) {
  // Four independent faults in one text: numPaths 2 is itself in range but there are no paths,
  // colorball 9 is above 6, bogus is no known field, and ballFrom 3 exceeds ballTo 1. A parser
  // that stopped at the first would report only one.
  const LevelLoad load = ParseLevel(R"({"numPaths": 2, "colorball": 9, "bogus": true,
                                       "attacks": [{"ballFrom": 3, "ballTo": 1}]})", "Level_3.json");
  ASSERT_FALSE(load.ok());
  EXPECT_EQ(load.faults.size(), 4u) << load.Message();  // numPaths' paths, colorball, bogus, ballFrom
  const std::string message = load.Message();
  // Four faults joined by newlines have three between them, so a newline after the last line would
  // fail this count.
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 3);  // one line each
}

TEST(LevelFile, MissingFieldsTakeTheirDefaults) {
  // One wave is listed and the other drawn from a range, so each leaves out the fields the other
  // form uses and both must still load.
  const LevelLoad load = ParseLevel(Level(R"("attacks": [{"listBalls": "1 2"}, {"ballFrom": 3, "ballTo": 4}])"), "Level_1.json");
  ASSERT_TRUE(load.ok()) << load.Message();
  const Attacks& a = load.level->attacks;
  const Attacks defaults;
  EXPECT_FLOAT_EQ(a.speed, 0.5f);
  EXPECT_EQ(a.numPaths, 1);
  EXPECT_EQ(a.maxSameBalls, 4);
  EXPECT_EQ(a.sameBallCoef, 200);
  EXPECT_EQ(a.itemConfig.maxItems, 5);
  EXPECT_FLOAT_EQ(a.itemConfig.randomCoef, 30.0f);
  EXPECT_EQ(a.itemConfig.minExplodeBalls, 4);
  EXPECT_FLOAT_EQ(a.itemConfig.gapTime, 11.0f);
  EXPECT_EQ(a.colorball, 5);
  EXPECT_EQ(a.shooterType, BallShooter::Type::Rotate);
  EXPECT_FALSE(a.cannonPosition.has_value());
  EXPECT_EQ(a.score, 2000);
  ASSERT_EQ(a.attacks.size(), 2u);
  const Attack& listed = a.attacks[0];
  EXPECT_EQ(listed.listBalls, "1 2");
  // One sum stands in for six checks. It relies on counts not being negative, since a negative one
  // could cancel out a positive one.
  EXPECT_EQ(listed.ballFrom + listed.ballTo + listed.numHidden + listed.numBlack + listed.numGhost + listed.numStone, 0);
  EXPECT_FLOAT_EQ(listed.delay, 0.0f);
  EXPECT_EQ(a.attacks[1].ballFrom, 3);
  EXPECT_EQ(a.attacks[1].ballTo, 4);
  EXPECT_FALSE(load.level->hasQuad);
  ASSERT_EQ(load.level->paths.size(), 1u);
  // The level keeps the control points as the file gives them; sampling them into a curve is a
  // separate step, done in the last test here.
  EXPECT_EQ(load.level->paths[0].size(), 3u);
  EXPECT_EQ(load.level->paths[0][1], cp::Vec3(1.0f, 1.0f, 0.0f));  // [x, y] stands at z = 0
}

TEST(LevelFile, AMissingOrUnreadableLevelIsNeverPlayed) {
  const LevelLoad load = content::LoadLevel(CHAINPOP_SOURCE_DIR "/tests/content", 9999);
  ASSERT_FALSE(load.ok());
  EXPECT_NE(load.Message().find("Level_9999.json: no such level file"), std::string::npos) << load.Message();

  // Headless, the start is refused with the reason; in a window the level scene shows it instead.
  content::ContentOptions options;
  options.levelsDir = CHAINPOP_SOURCE_DIR "/tests/content";
  options.level = 9999;
  options.headless = true;
  // The result is the reason for refusing to start, so an empty optional means the start may go
  // ahead.
  const auto problem = content::CheckLevel(options);
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("Level_9999.json"), std::string::npos);
  // Only this flag changes between the two calls, so the same missing level shows that the
  // headless setting alone decides the outcome.
  options.headless = false;
  EXPECT_FALSE(content::CheckLevel(options).has_value());
}

// The shipped levels: they load, their paths lie inside the visible area (half-width 3.6,
// half-height 6.4) with waypoints closer than 2 (the end-of-path walk needs that), and together
// they show a long curve, a spiral, an S, two paths and a listed wave.
TEST(LevelFile, TheShippedLevelsLoadAndStayOnScreen) {
  // Every level file shipped, by its number (a later level may be drawn before the ones ahead
  // of it).
  const std::string dir = CHAINPOP_SOURCE_DIR "/assets/levels";
  std::vector<int> shipped;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // substr(6) drops "Level_", and stoi reads digits up to the first other character, so
    // "Level_12.json" gives 12. A name with no number after the prefix makes stoi throw, which
    // fails the test.
    if (name.rfind("Level_", 0) == 0) shipped.push_back(std::stoi(name.substr(6)));
  }
  // The directory is listed in no particular order; sorting makes failures come out in level
  // order.
  std::sort(shipped.begin(), shipped.end());
  ASSERT_GE(shipped.size(), 5u);
  // Levels 1 to 5 must be there without a gap. Beyond them gaps are allowed, which is why the loop
  // below walks the numbers found and doesn't count upwards.
  for (int n = 1; n <= 5; ++n) ASSERT_TRUE(std::filesystem::exists(content::LevelFilePath(dir, n))) << n;

  // These gather over all levels and are checked after the loop: some level must have each
  // feature, but no particular one.
  bool twoPaths = false, listedWave = false;
  for (int n : shipped) {
    // Turns the number back into a path. A stray "Level_7_old.json" also reads as 7 and would fail
    // here if there were no level 7 proper.
    ASSERT_TRUE(std::filesystem::exists(content::LevelFilePath(dir, n))) << n;
    const LevelLoad load = content::LoadLevel(dir, n);
    // ASSERT, because load.level is read right below and a load that failed has no level to offer.
    ASSERT_TRUE(load.ok()) << load.Message();
    const Attacks& a = load.level->attacks;
    twoPaths = twoPaths || a.numPaths == 2;
    for (const Attack& wave : a.attacks) listedWave = listedWave || !wave.listBalls.empty();
    EXPECT_FALSE(a.attacks.empty()) << n;
    // A file may hold more paths than it uses, and only the first numPaths are checked. This must
    // come before the loop, which indexes the paths up to that count.
    ASSERT_GE(static_cast<int>(load.level->paths.size()), a.numPaths);
    for (int p = 0; p < a.numPaths; ++p) {
      // The sampled waypoints are checked, not the control points, because a Catmull-Rom curve can
      // swing outside the points it passes through.
      const auto w = cp::SampleCatmullRomWaypoints(load.level->paths[static_cast<std::size_t>(p)]);
      float length = 0.0f;
      for (std::size_t i = 0; i < w.size(); ++i) {
        EXPECT_LE(std::abs(w[i].x), 3.6f) << "level " << n << " path " << p << " waypoint " << i;
        EXPECT_LE(std::abs(w[i].y), 6.4f) << "level " << n << " path " << p << " waypoint " << i;
        // The first waypoint has no predecessor, so n waypoints give n - 1 steps, and their sum is
        // the length of the polyline.
        if (i > 0) {
          const float step = glm::length(w[i] - w[i - 1]);
          EXPECT_LT(step, 2.0f) << "level " << n << " path " << p << " waypoint " << i;
          length += step;
        }
      }
      // With each step under 2, six steps stay below 12, so a path that passes both checks has at
      // least eight waypoints.
      EXPECT_GT(length, 12.0f) << "level " << n << " path " << p;  // room for a wave to roll in
    }
    // The cannon's position is optional, and a level without one has nothing to check here.
    if (a.cannonPosition) {
      EXPECT_LE(std::abs(a.cannonPosition->x), 3.6f) << n;
      EXPECT_LE(std::abs(a.cannonPosition->y), 6.4f) << n;
    }
  }
  EXPECT_TRUE(twoPaths);
  EXPECT_TRUE(listedWave);
}

}  // namespace
