// The level file's side of the moving bosses: every routine's settings are checked at load, and a
// start that stands on no waypoint is refused.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "content/levels/BossMoves.h"
#include "content/levels/LevelFile.h"
#include "platform/prefs/TempDir.h"

namespace {

using nlohmann::json;

// Runs the moves check alone, without a level around it. The path passed in is the prefix the
// faults are expected to carry, and an empty list means the settings were accepted.
std::vector<std::string> Check(const json& moves) {
  std::vector<std::string> faults;
  content::CheckBossMoves(moves, "quad.objects[0].settings.moves", faults);
  return faults;
}

TEST(BossMoves, StartOffEveryWaypointIsRefused) {
  // The start [0, 2.6] lies exactly halfway between A and B, so being on the line between two
  // waypoints is not enough; it has to be one of them.
  const json moves = {{"kind", "BossBienHinh1"}, {"A", {-1.5, 2.6}}, {"B", {1.5, 2.6}}, {"C", {0, 1.2}}, {"start", {0, 2.6}}};
  const auto faults = Check(moves);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0],
            "quad.objects[0].settings.moves.start: expected the point where the BossBienHinh1 starts to be one of its "
            "waypoints (A [-1.5, 2.6], B [1.5, 2.6], C [0, 1.2]), found [0, 2.6], which is at none of them");
  // A level placing such a boss is refused when it loads, with the file and the field.
  json level = json::parse(std::ifstream(CHAINPOP_SOURCE_DIR "/tests/bosses/levels/BossBienHinh1.json"));
  // Only the start of an otherwise untouched fixture changes, so the single fault expected below
  // can come from nothing else.
  level["quad"]["objects"][0]["settings"]["moves"]["start"] = {0, 3.0};
  TempDir dir;
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // LoadLevel reads the folder. The name has to match the level number 1 asked for there.
  std::ofstream(dir / "Level_1.json") << level.dump();
  const content::LevelLoad load = content::LoadLevel(dir.path(), 1);
  EXPECT_FALSE(load.ok());
  ASSERT_EQ(load.faults.size(), 1u);
  EXPECT_NE(load.faults[0].find("Level_1.json: quad.objects[0].settings.moves.start: expected the point where the "
                                "BossBienHinh1 starts to be one of its waypoints"),
            std::string::npos)
      << load.faults[0];
  // On a waypoint, by name or as a point, it is fine.
  for (const json& start : {json("C"), json({1.5, 2.6}), json({0, 1.2})}) {
    // A fresh copy for each start keeps the waypoints the same. The three starts are C by name, B
    // as a point and C as a point.
    json ok = moves;
    ok["start"] = start;
    EXPECT_TRUE(Check(ok).empty()) << start;
  }
}

TEST(BossMoves, FieldsAreCheckedAgainstTheirKind) {
  // The fault text is appended directly to the settings path, which is why the rows begin with a
  // dot and the field name.
  struct Row {
    json moves;
    const char* fault;  // the one fault expected; null for none
  };
  const json ab = {{"A", {-1, 2}}, {"B", {1, 2}}};
  // update() overwrites keys that are already there, so a row can add a field or replace waypoint
  // A or B with a bad one. Working on a copy leaves the shared pair intact for the next row.
  auto with = [&](json extra) {
    json m = ab;
    m.update(extra);
    return m;
  };
  // Each row breaks one thing at most, since exactly one fault is expected. The same value can be
  // judged differently by kind: speed 0 is refused for Move3 but accepted for MoveLaser. Field
  // names are case-sensitive, so "timeBan" is unknown where "timeban" is known. The Move row is
  // written out without with(), which would have supplied the missing B. In the last row x = 4
  // lies beyond the 3.6 limit.
  const Row rows[] = {
      {with({{"kind", "Move3"}, {"speed", 0}}), ".speed: expected a speed above 0 (world units per second) for the Move3, found 0"},
      {with({{"kind", "Move3"}, {"C", {0, 1}}}), ".C: unknown field of a Move3 (it goes between A and B only)"},
      {with({{"kind", "BossBienHinh"}, {"start", "C"}}), ".start: expected a waypoint of the BossBienHinh (A or B), found \"C\""},
      {with({{"kind", "MoveLaser"}, {"speed", 0}}), nullptr},  // a glider may be held still
      {with({{"kind", "KivoAiCapBienHinh"}, {"maxcount", 1.5}}),
       ".maxcount: expected the skull pairs between two lasers, a whole number 0 or more for the KivoAiCapBienHinh, found 1.5"},
      {with({{"kind", "BossBienHinhBanGiua"}, {"timeBan", 2}}), ".timeBan: unknown field of a BossBienHinhBanGiua"},
      {with({{"kind", "BossBienHinhBanGiua"}, {"timeban", 0}}), ".timeban: expected a wait in seconds, above 0"},
      {with({{"kind", "BossBienHinhSkull"}, {"ballBossTrai", "Rock"}}), ".ballBossTrai: expected a shot kind (Ball, Ball1"},
      {with({{"kind", "BossBienHinh1"}, {"luotban", -1}}), ".luotban: expected the attacks of a series, a number 0 or more"},
      {with({{"kind", "Walker"}}), ".kind: expected one of MoveLaser, BossMoi, Move, Move3"},
      {json{{"kind", "Move"}, {"A", {0, 1}}}, ".B: expected a waypoint [x, y] for the Move, found nothing"},
      {with({{"kind", "BossMoi"}, {"A", {0, "x"}}}), ".A: expected a waypoint [x, y] for the BossMoi, found [0,\"x\"]"},
      {with({{"kind", "BossMoi"}, {"C", {4, 2}}}), ".C: expected a waypoint on the screen (x within ±3.6, y within ±6.4)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.moves.dump());
    const auto faults = Check(r.moves);
    if (!r.fault) {
      // The message is evaluated only when the check fails, so front() is read only from a list
      // that has an entry.
      EXPECT_TRUE(faults.empty()) << faults.front();
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << faults.front() << (faults.size() > 1 ? " | " + faults[1] : "");
    // A substring search lets a row quote just the opening of a long message, while the path in
    // front still ties it to the right field.
    EXPECT_NE(faults[0].find("quad.objects[0].settings.moves" + std::string(r.fault)), std::string::npos) << faults[0];
  }
}

}  // namespace
