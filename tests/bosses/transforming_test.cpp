// The transforming bosses: series of attacks, then vanish, moved unseen, reappear elsewhere.
#include <gtest/gtest.h>

#include "MovingBossGame.h"
#include "bosses/BossBienHinh.h"

namespace {

using movingboss::MovingBossGame;
using movingboss::Fixture;
using movingboss::ShotLog;

const char* const KINDS[] = {"BossBienHinh", "BossBienHinh1", "BossBienHinhBanGiua", "BossBienHinhBanGiuaBossBang",
                             "BossBienHinhBanGiuaBossBanhNo", "BossBienHinhSkull"};

nlohmann::json WithSeries(const char* kind, int luotban) {
  nlohmann::json level = Fixture(kind);
  level["quad"]["objects"][0]["settings"]["moves"]["luotban"] = luotban;
  return level;
}

TEST(TransformingBosses, WithoutAttacksVanishAndReappearForeverWithoutFiring) {
  for (const char* kind : KINDS) {
    SCOPED_TRACE(kind);
    MovingBossGame game(WithSeries(kind, 0));
    ShotLog log;
    // Without attacks the canvas, shown again after each reappearance, is hidden again in the
    // same frame, as the next vanish begins at once.
    int vanishes = 0, moves = 0;
    std::string track = game.track(1);
    cp::Vec3 last = game.body().position();
    game.Watch(13.0, [&] {
      log.Look(game.scene(), game.now());
      EXPECT_FALSE(game.canvas()->activeSelf());
      vanishes += game.track(1) == "bienmat" && track != "bienmat";
      track = game.track(1);
      moves += game.body().position() != last;
      last = game.body().position();
    });
    EXPECT_TRUE(log.entries.empty());
    EXPECT_GE(vanishes, 3);
    EXPECT_GE(moves, 3);
    EXPECT_FLOAT_EQ(game.boss<TransformingBoss>().contTime, 0.0f);
  }
}

TEST(TransformingBosses, WithOneAttackFireOncePerStayAndMoveOnlyWhileGone) {
  // The shot, and when the first one comes: the series wait (4 s, or timeBan 1 s) and the attack.
  struct Row {
    const char* kind;
    const char* shot;
    double first;
  };
  for (const Row& r : {Row{"BossBienHinh", "Ball", 4.6}, Row{"BossBienHinh1", "Ball1", 1.5}, Row{"BossBienHinhBanGiua", "Ball", 1.7},
                       Row{"BossBienHinhBanGiuaBossBang", "BallBossKunai1", 1.4},
                       Row{"BossBienHinhBanGiuaBossBanhNo", "MoveDown", 1.4},
                       Row{"BossBienHinhSkull", "BallSkullTrai", 1.3}}) {  // it stands left of the cannon
    SCOPED_TRACE(r.kind);
    MovingBossGame game(WithSeries(r.kind, 1));
    const double start = game.now();
    ShotLog log;
    std::vector<int> shotsPerStay = {0};
    bool shown = true;
    cp::Vec3 last = game.body().position();
    game.Watch(20.0, [&] {
      const std::size_t before = log.entries.size();
      log.Look(game.scene(), game.now());
      shotsPerStay.back() += static_cast<int>(log.entries.size() - before);
      const bool nowShown = game.canvas()->activeSelf();
      if (!shown && nowShown) shotsPerStay.push_back(0);
      if (shown) {
        EXPECT_EQ(game.body().position(), last) << "moved in sight at " << game.now();
      }
      if (shown && !nowShown) {
        EXPECT_EQ(game.track(1), "bienmat");
      }
      shown = nowShown;
      last = game.body().position();
    });
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries[0].kind, r.shot);
    EXPECT_NEAR(log.entries[0].time - start, r.first, 2.5 / 60);
    ASSERT_GE(shotsPerStay.size(), 3u);
    shotsPerStay.pop_back();  // the stay still going on
    for (std::size_t i = 0; i < shotsPerStay.size(); ++i) EXPECT_EQ(shotsPerStay[i], 1) << "stay " << i;
  }
}

}  // namespace
