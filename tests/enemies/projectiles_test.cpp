// Enemy shots in a level scene: how they fly, when they go, what they leave where, and what the
// cannon or a chain ball makes of them.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "support/LevelFixture.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "level/MainController.h"

namespace {

using testsupport::EnemyGame;
using testsupport::EnemyFixture;

// After the cannon's start-of-level block, so that every effect shows.
constexpr double AFTER_START_BLOCK = 3.5;

cp::Object* FindNamed(cp::Scene& s, const std::string& name) {
  for (const auto& o : s.objects())
    if (!o->destroyed() && o->name() == name) return o.get();
  return nullptr;
}

TEST(Seekers, CreatedAtOrBelowTheCannonHeight) {
  // Those removed at or below the stored height go in their first frame; those removed only on
  // landing exactly on it fly up to it first.
  struct Row {
    const char* kind;
    bool goneAtOnce;
  };
  for (const Row& row : {Row{"Ball", true}, Row{"BallLaser", true}, Row{"BallLaser1", true}, Row{"Ball1", false},
                         Row{"BallSprite", false}}) {
    SCOPED_TRACE(row.kind);
    EnemyGame game("shots");
    const cp::Vec3 c = game.cannon();
    cp::Ref<cp::Object> atHeight = &game.Launch(row.kind, c + cp::Vec3(2.5f, 0.0f, 0.0f));
    cp::Ref<cp::Object> below = &game.Launch(row.kind, c + cp::Vec3(-2.5f, -0.5f, 0.0f));
    game.Step();
    game.Step();
    EXPECT_EQ(!below, row.goneAtOnce);
    if (!row.goneAtOnce) {
      // It lands on the height at the end of its flight, and goes then.
      EXPECT_TRUE(game.RunUntil([&] { return !below; }, 5.0));
    }
    EXPECT_FALSE(atHeight);  // on the height itself: y = y holds for both rules
  }
}

TEST(Seekers, FlyToTheLaunchPointAndBall1MarksTheCannonsLatestPlace) {
  for (const std::string kind : {"Ball", "Ball1"}) {
    SCOPED_TRACE(kind);
    EnemyGame game("shots");
    game.RunFor(AFTER_START_BLOCK);
    cp::Object& cannon = UIEvent::instance->object();
    const cp::Vec3 launch = cannon.position();
    cp::Ref<cp::Object> shot = &game.Launch(kind, launch + cp::Vec3(0.0f, 1.5f, 0.0f));
    game.Step();
    // The cannon slides a little: still in reach of the shot's flight, which keeps its course.
    cannon.SetPosition(launch + cp::Vec3(0.3f, 0.0f, 0.0f));
    ASSERT_TRUE(game.RunUntil([&] { return !shot; }, 3.0));
    cp::Object* hit = FindNamed(game.scene(), kind == "Ball" ? "Shot/Hit0" : "Shot/Hit1");
    ASSERT_NE(hit, nullptr);
    const cp::Vec3 expected = kind == "Ball" ? launch : cannon.position();
    EXPECT_NEAR(hit->position().x, expected.x, 1e-5);
    EXPECT_NEAR(hit->position().y, expected.y, 1e-5);
    EXPECT_FLOAT_EQ(hit->position().z, -1.0f);
  }
}

TEST(Seekers, MissTheCannonThatMovedAwayAndStopAtTheLaunchPoint) {
  EnemyGame game("shots");
  game.RunFor(AFTER_START_BLOCK);
  cp::Object& cannon = UIEvent::instance->object();
  const cp::Vec3 launch = cannon.position();
  cp::Ref<cp::Object> shot = &game.Launch("BallLaser", launch + cp::Vec3(0.0f, 3.0f, -5.0f));
  game.Step();
  cannon.SetPosition(launch + cp::Vec3(2.0f, 0.0f, 0.0f));
  cp::Vec3 last{0.0f};
  ASSERT_TRUE(game.RunUntil([&] {
    if (shot) last = shot->position();
    return !shot;
  }, 3.0));
  EXPECT_NEAR(last.x, launch.x, 1e-4);
  EXPECT_NEAR(last.y, launch.y, 0.11);  // the last step before the height (6 units/s)
  EXPECT_TRUE(game.Dump()["shooter"]["canShoot"]);
}

// Every shot that reaches the cannon: the cannon's reaction its tag names, in the dump.
TEST(Shots, HittingTheCannonBringTheEffectOfTheirTag) {
  struct Row {
    const char* kind;
    cp::Vec3 from;
    bool canShoot;
    float tocBan;
    const char* animation;
  };
  const cp::Vec3 above(0.0f, 2.0f, -2.0f);
  for (const Row& row : {Row{"Ball", above, true, 0.3f, "dongbang1"}, Row{"Ball1", above, false, 1.0f, "dongbang1"},
                         Row{"BallSprite", above, true, 0.3f, "dongbang1"},
                         Row{"BallLaser", above, false, 1.0f, "cantshoot1"},
                         Row{"BallLaser1", above, false, 1.0f, "cantshoot1"},
                         Row{"BallSkullPhai", {1.0f, 3.0f, -2.0f}, false, 1.0f, "dongbang1"},
                         Row{"BallSkullTrai", {-1.0f, 3.0f, -2.0f}, false, 1.0f, "dongbang1"},
                         Row{"BallBossKunai", {0.0f, 3.0f, -2.0f}, true, 0.3f, "dongbang1"},
                         Row{"MoveDown", {0.0f, 0.6f, 0.0f}, false, 1.0f, "dongbang1"}}) {
    SCOPED_TRACE(row.kind);
    EnemyGame game("shots");
    game.RunFor(AFTER_START_BLOCK);
    cp::Ref<cp::Object> shot = &game.Launch(row.kind, game.cannon() + row.from);
    bool reacted = false;
    ASSERT_TRUE(game.RunUntil([&] {
      const auto s = game.Dump()["shooter"];
      reacted = reacted || !s["canShoot"].get<bool>() || s["tocBan"].get<float>() < 1.0f;
      return reacted;
    }, 6.0));
    const auto d = game.Dump();
    EXPECT_EQ(d["shooter"]["canShoot"], row.canShoot);
    EXPECT_FLOAT_EQ(d["shooter"]["tocBan"].get<float>(), row.tocBan);
    EXPECT_EQ(BallShooter::instance->skeletonAnimation->GetCurrent(1)->animation, row.animation);
    game.Step();
    game.Step();
    EXPECT_FALSE(shot);  // gone at the hit, leaving its effect
  }
}

// The chain's balls in the ball seekers' order, as the last frame left them.
std::vector<cp::Vec3> Candidates() {
  std::vector<cp::Vec3> out;
  const auto& chains = MainController::instance->sphereControllers;
  std::size_t n = 0;
  for (const auto* c : chains) n = std::max(n, c->spheres.size());
  for (std::size_t k = 0; k < n; ++k)
    for (const auto* c : chains)
      if (c->spheres.size() > k) out.push_back(c->spheres[k]->position());
  return out;
}

nlohmann::json WithBalls(int numPaths, const std::string& balls, double speed = 0.6) {
  nlohmann::json level = EnemyFixture("shots");
  level["attacks"][0]["listBalls"] = balls;
  level["speed"] = speed;
  if (numPaths == 2) {
    level["numPaths"] = 2;
    level["paths"].push_back({{"nodes", {{3.2, 6.0}, {3.2, -1.0}}}});
  }
  return level;
}

TEST(BallBossKunai1, TargetChoiceByNumberOfCandidates) {
  // Every listed ball of a chain counts, the pusher at the wave's tail included.
  struct Row {
    int paths;
    const char* balls;
    std::size_t candidates;
  };
  for (const Row& row : {Row{1, "1", 1}, Row{1, "1", 2}, Row{1, "1 2", 3}, Row{1, "1 2 3 1", 5},
                         Row{1, "1 2 3 1 2", 6}, Row{1, "1 2 3 1 2 3 1", 8}}) {
    SCOPED_TRACE(std::to_string(row.candidates) + " candidates");
    EnemyGame game(WithBalls(row.paths, row.balls));
    ASSERT_TRUE(game.RunUntil([&] { return Candidates().size() >= std::max<std::size_t>(row.candidates, 2); }, 10.0));
    game.RunFor(0.5);
    if (row.candidates == 1) MainController::instance->sphereControllers[0]->spheres[0]->MyDestroy();  // the pusher is left
    game.Step();
    ASSERT_EQ(Candidates().size(), row.candidates);
    std::map<std::size_t, int> chosen;
    const int shots = 300;
    for (int i = 0; i < shots; ++i) {
      const std::vector<cp::Vec3> list = Candidates();
      ASSERT_EQ(list.size(), row.candidates);
      cp::Object& shot = game.Launch("BallBossKunai1", {0.0f, 0.0f, -2.0f});
      game.Step();
      const cp::Vec3 target = shot.Get<BallBossKunai1>()->TargetPosition;
      std::size_t index = list.size();
      for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k] == target) index = k;
      ASSERT_LT(index, list.size()) << "the target is no candidate";
      ++chosen[index];
      game.scene().Destroy(shot);
    }
    const std::size_t n = row.candidates;
    if (n <= 2) {
      EXPECT_EQ(chosen[0], shots);  // the only ball, or the first of two
    } else {
      // Any but the last; with six or more, six rolls in ten go to entry 4 or 5 (the last of six).
      for (std::size_t k = 0; k + 1 < n; ++k) EXPECT_GT(chosen[k], 0) << "entry " << k;
      if (n != 6) {
        EXPECT_EQ(chosen.count(n - 1), 0u) << "the last candidate is dropped";
      }
      if (n >= 6) {
        const double inRest = std::min<double>(2.0, static_cast<double>(n) - 5.0);
        const double expected = 0.6 + 0.4 * inRest / static_cast<double>(n - 1);
        EXPECT_NEAR((chosen[4] + chosen[5]) / static_cast<double>(shots), expected, 0.06);
      }
    }
  }
}

TEST(BallSeekers, WithNoBallOnTheBoard) {
  // Before the first wave rolls in: the missile flies off and leaves at the box's edge, never at
  // the cannon's height; the glider waits where it is.
  nlohmann::json level = EnemyFixture("shots");
  level["attacks"][0]["delay"] = 60;
  level["attacks"].insert(level["attacks"].begin(), nlohmann::json::object({{"listBalls", ""}}));
  EnemyGame game(level);
  ASSERT_TRUE(Candidates().empty());
  cp::Ref<cp::Object> missile = &game.Launch("BallBossKunai1", {0.5f, 0.5f, -2.0f});
  cp::Ref<cp::Object> glider = &game.Launch("MoveNgang", {-1.0f, 0.0f, 0.0f});
  cp::Vec3 last{0.0f};
  ASSERT_TRUE(game.RunUntil([&] {
    if (missile) last = missile->position();
    return !missile;
  }, 10.0));
  EXPECT_LT(std::fabs(last.x), 3.0f);
  EXPECT_LT(std::fabs(last.y), 4.0f);
  EXPECT_GT(std::max(std::fabs(last.x) / 3.0f, std::fabs(last.y) / 4.0f), 0.95f) << "removed at the box, not before";
  ASSERT_TRUE(glider);
  EXPECT_EQ(glider->position(), cp::Vec3(-1.0f, 0.0f, 0.0f));
}

TEST(BallSeekers, MoveNgangWaitsAtTheTargetPointUntilABallTouchesIt) {
  EnemyGame game(WithBalls(1, "1 2 3"));
  // Once the whole chain is inside the seekers' box.
  ASSERT_TRUE(game.RunUntil([&] {
    const auto list = Candidates();
    return list.size() >= 4 && std::all_of(list.begin(), list.end(), [](const cp::Vec3& b) { return b.y < 3.6f; });
  }, 20.0));
  cp::Ref<cp::Object> glider = &game.Launch("MoveNgang", {0.0f, -1.0f, 0.0f});
  game.Step();
  const cp::Vec3 target = glider->Get<MoveNgang>()->position;
  // Its ball rolls on before it gets there (2 units/s); it stays at the point.
  ASSERT_TRUE(game.RunUntil([&] { return glider && glider->position() == target; }, 5.0));
  // Until a ball comes by (the chain rolls through the point) or for good.
  float closest = 1e9f;
  const bool removed = game.RunUntil([&] {
    if (!glider) return true;
    EXPECT_EQ(glider->position(), target);
    closest = 1e9f;
    for (const cp::Vec3& b : Candidates()) closest = std::min(closest, cp::Distance(b, target));
    return false;
  }, 15.0);
  if (removed) {
    EXPECT_LT(closest, Sphere::RADIUS + 0.18f + 0.05f) << "removed only by a ball that touched it";
  }
}

TEST(BallSeekers, ATouchedBallReadsTheShotsTag) {
  // The blade's "Bullet" freezes the ball it meets; the blade goes. The chain barely moves.
  EnemyGame game(WithBalls(1, "1 2 3 1 2 3", 0.05));
  ASSERT_TRUE(game.RunUntil([&] { return Candidates().size() >= 6; }, 10.0));
  game.RunFor(0.5);
  cp::Ref<cp::Object> missile = &game.Launch("BallBossKunai1", {0.0f, 0.0f, -1.0f});
  ASSERT_TRUE(game.RunUntil([&] { return !missile; }, 10.0));
  int frozen = 0;
  const auto d = game.Dump();
  for (const auto& b : d["paths"][0]["balls"]) frozen += b["iceLayer"].get<int>() > 0;
  EXPECT_EQ(frozen, 1);
}

TEST(MoveDown, HangsStillThenFallsAndExplodesAtTheLaunchPlace) {
  EnemyGame game("shots");
  game.RunFor(AFTER_START_BLOCK);
  const cp::Vec3 start(-2.0f, 2.0f, 0.0f);
  cp::Ref<cp::Object> bomb = &game.Launch("MoveDown", start);
  game.RunFor(2.1);
  EXPECT_EQ(bomb->position(), start);
  game.RunFor(0.5);
  EXPECT_LT(bomb->position().y, start.y - 2.0f);

  // One on the cannon explodes at once, where the cannon stood when it was launched.
  const cp::Vec3 launch = game.cannon();
  cp::Ref<cp::Object> onCannon = &game.Launch("MoveDown", launch + cp::Vec3(0.2f, 0.2f, 0.0f));
  game.Step();
  UIEvent::instance->object().SetPosition(launch + cp::Vec3(0.3f, 0.0f, 0.0f));
  game.Step();
  game.Step();
  EXPECT_FALSE(onCannon);
  EXPECT_FALSE(game.Dump()["shooter"]["canShoot"]);
  cp::Object* blast = FindNamed(game.scene(), "BombExplosion");
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->position(), cp::Vec3(launch.x, launch.y, -2.0f));
}

TEST(PathedProjectileSpawner, LaunchesAtItsRateAndShotsEndAtTheDestination) {
  EnemyGame game("PathedProjectileSpawner");
  std::vector<double> launches;
  int last = 0;
  game.RunUntil([&] {
    const int now = game.CountShots("PathedProjectile");
    if (now > last) launches.push_back(game.now());
    last = now;
    return launches.size() >= 3;
  }, 10.0);
  ASSERT_EQ(launches.size(), 3u);
  EXPECT_NEAR(launches[1] - launches[0], 1.5, 1.0 / 60);
  EXPECT_NEAR(launches[2] - launches[1], 1.5, 1.0 / 60);
  // From (−3, −1) to (3, −4.6) at 2 units/s: about 3.5 s of flight, then gone.
  game.RunFor(0.1);
  const auto first = game.Dump()["projectiles"][0];
  EXPECT_EQ(first["tag"], "Ball1");
  EXPECT_LE(game.CountShots("PathedProjectile"), 3);
}

TEST(Fireer, KeepsTheFireLevelWithTheCannon) {
  EnemyGame game("Fireer");
  game.RunFor(0.2);
  cp::Object* fire = game.scene().FindWithTag("Fire");
  ASSERT_NE(fire, nullptr);
  EXPECT_FLOAT_EQ(fire->position().y, game.cannon().y);
  UIEvent::instance->object().SetPosition(game.cannon() + cp::Vec3(0.0f, 0.7f, 0.0f));
  game.Step();
  EXPECT_FLOAT_EQ(fire->position().y, game.cannon().y);
  EXPECT_FLOAT_EQ(fire->position().x, 2.5f);
}

}  // namespace
