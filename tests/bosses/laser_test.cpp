// The laser bosses: skull pairs and lasers, with the pair count carried from series to series.
#include <gtest/gtest.h>

#include "MovingBossGame.h"
#include "bosses/KivoAiCap.h"

namespace {

using movingboss::MovingBossGame;
using movingboss::ShotLog;

TEST(LaserBosses, TwoPairsThenALaserAcrossSeries) {
  // maxcount 2 and two attacks a series: the lasers fall at the start of the second series and
  // at the end of the third. P: a skull pair (its left skull), L: a laser beam.
  struct Row {
    const char* kind;
    const char* pattern;
  };
  for (const Row& r : {Row{"KivoAiCapBienHinh", "PPLPPL"}, Row{"KivoAiCapBienHinh1", "PPLPPL"},
                       Row{"KivoAiCapdingang", "PPLPPL"}, Row{"KivoAiCapdingang1", "PPLLPPLL"}}) {  // two bursts
    SCOPED_TRACE(r.kind);
    MovingBossGame game(r.kind);
    ShotLog log;
    std::string pattern;
    std::set<std::string> waypoints;
    game.RunUntil([&] {
      const std::size_t before = log.entries.size();
      log.Look(game.scene(), game.now());
      for (std::size_t i = before; i < log.entries.size(); ++i) {
        if (log.entries[i].kind == "BallSkullTrai") pattern += 'P';
        if (log.entries[i].kind == "BallLaser") pattern += 'L';
      }
      if (!game.at().empty()) waypoints.insert(game.at());
      return pattern.size() >= std::string(r.pattern).size();
    }, 30.0);
    EXPECT_EQ(pattern, r.pattern);
    EXPECT_EQ(log.Count("BallSkullPhai"), 4u);
    EXPECT_EQ(waypoints.size(), 3u);  // three series, at A, B and C
    EXPECT_EQ(game.boss<LaserBoss>().count, 0);
    // The state dump tells the same: the third series is fought at C.
    const nlohmann::json entry = game.Dump()["enemies"][0];
    EXPECT_EQ(entry["kind"], r.kind);
    EXPECT_EQ(entry["waypoint"], "C");
    EXPECT_EQ(entry["count"], 0);
  }
}

}  // namespace
