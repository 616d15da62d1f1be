// The waypoint cycle, on its own and as every kind of moving boss follows it in a level.
#include <gtest/gtest.h>

#include "MovingBossGame.h"
#include "bosses/Waypoints.h"

namespace {

using movingboss::MovingBossGame;
using movingboss::Fixture;

TEST(Waypoints, CycleFromEachWaypoint) {
  Waypoints w;
  w.A = {-1.0f, 2.0f, 0.0f};
  w.B = {1.0f, 2.0f, 0.0f};
  w.C = {0.0f, 1.0f, 0.0f};
  const cp::Vec3 off{0.5f, 0.5f, 0.0f};
  const cp::Vec3 nearA = w.A + cp::Vec3(0.000005f, 0.0f, 0.0f);  // closer than the engine's equality
  const cp::Vec3 notA = w.A + cp::Vec3(0.00002f, 0.0f, 0.0f);
  struct Row {
    bool hasC, useC;
    cp::Vec3 at;
    bool moves;
    cp::Vec3 next;
  };
  for (const Row& r : {Row{true, true, w.A, true, w.B}, Row{true, true, w.B, true, w.C}, Row{true, true, w.C, true, w.A},
                       Row{false, true, w.B, true, w.A}, Row{false, true, w.C, false, off},  // C unset: not a waypoint
                       Row{true, false, w.B, true, w.A}, Row{true, false, w.C, false, off},  // A ↔ B only
                       Row{true, true, off, false, off}, Row{true, true, nearA, true, w.B}, Row{true, true, notA, false, off}}) {
    SCOPED_TRACE(testing::Message() << "hasC " << r.hasC << " useC " << r.useC << " at " << r.at.x << "," << r.at.y);
    Waypoints c = w;
    c.hasC = r.hasC;
    cp::Vec3 next = off;
    EXPECT_EQ(c.Next(r.at, next, r.useC), r.moves);
    EXPECT_EQ(next, r.next);
  }
}

TEST(Waypoints, EveryMovingBossFollowsItsCycle) {
  // The waypoints each boss reaches in order, from its start at A; `twoPoints` drops C from the
  // level. The transforming and laser bosses fight no series here: they vanish or walk at once.
  struct Row {
    const char* fixture;
    bool twoPoints;
    double seconds;
    const char* visits;
  };
  for (const Row& r : {Row{"BossMoi", false, 5.0, "ABCA"}, Row{"BossMoi", true, 7.0, "ABAB"},
                       Row{"MoveLaser", false, 5.0, "ABCA"}, Row{"Move", false, 10.0, "ABCA"},
                       Row{"Move", true, 10.0, "ABAB"}, Row{"Move3", false, 4.0, "ABAB"},
                       Row{"BossBienHinh", false, 13.0, "ABAB"}, Row{"BossBienHinh1", false, 10.0, "ABCA"},
                       Row{"BossBienHinh1", true, 10.0, "ABAB"}, Row{"BossBienHinhSkull", false, 7.0, "ABCA"},
                       Row{"KivoAiCapBienHinh", false, 8.0, "ABCA"}, Row{"KivoAiCapdingang", true, 5.0, "ABAB"}}) {
    SCOPED_TRACE(testing::Message() << r.fixture << (r.twoPoints ? " without C" : ""));
    nlohmann::json level = Fixture(r.fixture);
    nlohmann::json& moves = level["quad"]["objects"][0]["settings"]["moves"];
    if (r.twoPoints) moves.erase("C");
    if (moves.contains("luotban")) moves["luotban"] = 0;
    MovingBossGame game(level);
    std::string visits = "A";  // a glider is off again in the frame it starts
    game.Watch(r.seconds, [&] {
      const std::string at = game.at();
      if (!at.empty() && (visits.empty() || visits.back() != at[0]) && visits.size() < 4) visits += at;
    });
    EXPECT_EQ(visits, r.visits);
  }
}

}  // namespace
