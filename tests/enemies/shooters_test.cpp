// Shooting enemies in fixture levels: their firing times, side choice, laser charges that hold the
// laser mover, and the turning gun.
#include <gtest/gtest.h>

#include <set>

#include "support/LevelFixture.h"
#include "enemies/Enemy.h"
#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"

namespace {

using testsupport::EnemyGame;
using testsupport::EnemyFixture;

// Watches every shot created from now on: its kind, when it was first seen and where.
struct ShotLog {
  struct Entry {
    std::string kind;
    double time;
    cp::Vec3 pos;
  };
  std::set<std::uint64_t> seen;
  std::vector<Entry> entries;
  void Look(EnemyGame& game) {
    for (const EnemyShot* s : game.scene().FindAll<EnemyShot>())
      if (seen.insert(s->object().id()).second) entries.push_back({s->kind(), game.now(), s->object().position()});
  }
  std::vector<Entry> Of(const std::string& kind) const {
    std::vector<Entry> out;
    for (const auto& e : entries)
      if (e.kind == kind) out.push_back(e);
    return out;
  }
};

nlohmann::json EnemyEntry(EnemyGame& game) {
  const auto d = game.Dump();
  return d.contains("enemies") && !d["enemies"].empty() ? d["enemies"][0] : nlohmann::json{{"tracks", {nullptr, nullptr}}};
}

TEST(Shooters, FireAtTheirTimes) {
  // First shot after the enemy starts, then the time between shots (fixture pauses 2 s and 1.5 s).
  struct Row {
    const char* fixture;
    const char* shot;
    double first;
    double interval;
  };
  for (const Row& row : {Row{"Ban", "Ball", 0.5, 2.5}, Row{"Ban1", "Ball1", 0.5, 2.5}, Row{"BanSkull", "BallSkullPhai", 0.3, 2.3},
                         Row{"SpriteBan", "BallSprite", 4.0, 11.0}, Row{"BanOGIua", "Ball", 1.9, 3.4},
                         Row{"ConBossBanOGiua", "BallBossKunai", 1.9, 3.4}}) {
    SCOPED_TRACE(row.fixture);
    EnemyGame game(row.fixture);
    ShotLog log;
    game.RunUntil([&] {
      log.Look(game);
      return log.Of(row.shot).size() >= 3;
    }, 3 * row.interval + row.first + 2.0);
    const auto shots = log.Of(row.shot);
    ASSERT_EQ(shots.size(), 3u);
    // The enemy starts in the level's first frames.
    EXPECT_NEAR(shots[0].time, row.first, 4.0 / 60);
    EXPECT_NEAR(shots[1].time - shots[0].time, row.interval, 1e-6);
    EXPECT_NEAR(shots[2].time - shots[1].time, row.interval, 1e-6);
  }
}

TEST(Shooters, MiddleShootersTakeTheirPauseFromTheObstaclesTheyStandAmong) {
  // Waits between shots: the drawn first wait (BanOGIua1: 0 to d), 0.4 s of "shoot", then d.
  struct Row {
    const char* fixture;
    const char* shot;
    double d;
    double least, most;
  };
  for (const Row& row : {Row{"BanOGIua", "Ball", 2.5, 5.4, 5.4}, Row{"BanOGIua1", "MoveDown", 0.5, 0.9, 1.4},
                         Row{"BanOGIua1", "MoveDown", 2.0, 2.4, 4.4}}) {
    SCOPED_TRACE(std::string(row.fixture) + " " + std::to_string(row.d));
    nlohmann::json level = EnemyFixture(row.fixture);
    level["quad"]["objects"][1]["settings"]["distance"] = row.d;  // the obstacles' value
    EnemyGame game(level);
    ShotLog log;
    game.RunUntil([&] {
      log.Look(game);
      return log.Of(row.shot).size() >= 4;
    }, 4 * row.most + 1.0);
    const auto shots = log.Of(row.shot);
    ASSERT_EQ(shots.size(), 4u);
    for (std::size_t i = 1; i < shots.size(); ++i) {
      EXPECT_GE(shots[i].time - shots[i - 1].time, row.least - 1e-6);
      EXPECT_LE(shots[i].time - shots[i - 1].time, row.most + 1e-6);
    }
  }
}

TEST(Shooters, SideChoiceAtTheCannonsXFiresRight) {
  struct Row {
    float x;
    const char* animation;
    float dx;
  };
  for (const Row& row : {Row{0.0f, "shootp", 0.5f}, Row{0.5f, "shootp", 0.5f}, Row{-0.5f, "shoott", -0.6f}}) {
    SCOPED_TRACE(row.x);
    nlohmann::json level = EnemyFixture("Ban1");
    level["quad"]["objects"][0]["position"] = {row.x, 0.5};  // the cannon stands at x 0
    EnemyGame game(level);
    ASSERT_TRUE(game.RunUntil([&] { return !EnemyEntry(game)["tracks"][1].is_null(); }, 1.0));
    EXPECT_EQ(EnemyEntry(game)["tracks"][1], row.animation);
    ShotLog log;
    ASSERT_TRUE(game.RunUntil([&] {
      log.Look(game);
      return !log.entries.empty();
    }, 1.0));
    // Created at the offset, then one frame of flight (3 units/s) towards the cannon.
    EXPECT_NEAR(log.entries[0].pos.x, row.x + row.dx, 0.06);
    EXPECT_EQ(EnemyEntry(game)["tracks"][1], "idle");
  }
}

TEST(TopShooters, MaxcountZeroChargesALaserAtEveryDecision) {
  nlohmann::json level = EnemyFixture("BanOTren2");
  level["quad"]["objects"][0]["settings"]["maxcount"] = 0;
  EnemyGame game(level);
  ShotLog log;
  game.RunUntil([&] {
    log.Look(game);
    return false;
  }, 20.0);
  // Each cycle: 1 s caution, 0.3 s, the laser, then 6 s and the 1 s pause.
  EXPECT_EQ(log.Of("BallLaser").size(), 3u);
  EXPECT_TRUE(log.Of("BallSkullTrai").empty());
  EXPECT_TRUE(log.Of("BallSkullPhai").empty());
}

TEST(TopShooters, LaserChargeHoldsOrSlowsTheMoverUntilHalfASecondAfterTheLaser) {
  struct Row {
    const char* fixture;
    float charging;
  };
  for (const Row& row : {Row{"BanOTren2", 0.0f}, Row{"BanOTren3", 4.0f}}) {
    SCOPED_TRACE(row.fixture);
    EnemyGame game(row.fixture);
    ShotLog log;
    std::vector<std::pair<std::string, float>> frames;  // track 1, mover speed
    std::vector<bool> laserAt;
    game.RunUntil([&] {
      const std::size_t before = log.Of("BallLaser").size();
      log.Look(game);
      const auto d = game.Dump();
      const auto track = EnemyEntry(game)["tracks"][1];
      frames.emplace_back(track.is_null() ? "" : track.get<std::string>(),
                          d.contains("laserMover") ? d["laserMover"]["speed"].get<float>() : -1.0f);
      laserAt.push_back(log.Of("BallLaser").size() > before);
      return frames.size() > 60 && laserAt[frames.size() - 61];
    }, 12.0);
    std::size_t caution = frames.size(), laser = frames.size();
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (caution == frames.size() && frames[i].first == "caution") caution = i;
      if (laserAt[i]) laser = i;
    }
    ASSERT_LT(caution, laser);
    EXPECT_FLOAT_EQ(frames[caution - 1].second, 1.5f);
    EXPECT_EQ(laser - caution, 78u);  // 1 s of caution and 0.3 s of "shoot"
    for (std::size_t i = caution; i < laser + 30; ++i) EXPECT_FLOAT_EQ(frames[i].second, row.charging) << "frame " << i - caution;
    EXPECT_FLOAT_EQ(frames[laser + 30].second, 1.5f);
    // One skull pair went before the charge (maxcount 1), and the count starts again.
    EXPECT_EQ(log.Of("BallSkullTrai").size(), 1u);
    EXPECT_EQ(log.Of("BallSkullPhai").size(), 1u);
    EXPECT_EQ(EnemyEntry(game)["count"], 0);
  }
}

TEST(TurningGun, EveryTouchFiresABulletOfItsOwn) {
  // Balls of the chain pass the trigger about a second apart; a bullet takes some 6 s to fly.
  EnemyGame game("QuaySung");
  int most = 0;
  game.RunUntil([&] {
    most = std::max(most, game.CountShots("Bullet"));
    return most >= 3;
  }, 20.0);
  EXPECT_GE(most, 3);
  const auto gun = EnemyEntry(game);
  EXPECT_EQ(gun["kind"], "QuaySung");
  EXPECT_EQ(gun["tracks"][0], "shoot");
}

}  // namespace

namespace {

TEST(CannonMovers, EntranceThenButtonsMoveTheCannon) {
  EnemyGame game("MoveCannon");
  game.RunFor(0.1);
  auto track1 = [] { return BallShooter::instance->skeletonAnimation->GetCurrent(1)->animation; };
  EXPECT_EQ(track1(), "begin1");
  cp::Object* footer = nullptr;
  for (const auto& o : game.scene().objects())
    if (o->name() == "Footer" && !o->destroyed()) footer = o.get();
  ASSERT_NE(footer, nullptr);
  EXPECT_FALSE(footer->activeSelf());
  game.RunFor(1.2);
  EXPECT_EQ(track1(), "idle1");
  EXPECT_TRUE(footer->activeSelf());

  ASSERT_TRUE(game.Click("MoveCannonLeft"));
  EXPECT_EQ(game.cannon(), cp::Vec3(-2.2f, -4.6f, 0.0f));
  ASSERT_TRUE(game.Click("MoveCannonRight"));
  EXPECT_EQ(game.cannon(), cp::Vec3(2.2f, -4.6f, 0.0f));
}

// A finger on the play, as the window's touches reach the game: down at a world point, up later.
class Finger : public cp::InputSource {
 public:
  void Tap(const cp::Vec3& at, int frames) {
    at_ = at;
    down_ = frames;
    pressed_ = false;
  }
  void Sample(cp::Input& input, const cp::Scene& scene) override {
    if (down_ > 0) {
      const cp::Camera* camera = scene.mainCamera();
      const cp::Vec2 screen = camera ? camera->WorldToScreen(at_) : cp::Vec2(0.0f);
      if (!pressed_) input.PointerDown(screen), pressed_ = true;
      if (--down_ == 0) input.PointerUp();
    }
  }

 private:
  cp::Vec3 at_{0.0f};
  int down_ = 0;
  bool pressed_ = false;
};

TEST(CannonMovers, AFingerOnAButtonMovesTheCannonWithoutFiring) {
  EnemyGame game("MoveCannon");
  Finger finger;
  game.engine.SetInputSource(&finger);
  game.RunFor(1.5);  // the entrance is over
  const auto buttonAt = [&](const char* name) { return game.scene().Find(name)->position(); };
  for (const char* name : {"MoveCannonLeft", "MoveCannonRight"}) {
    SCOPED_TRACE(name);
    const cp::Vec3 at = buttonAt(name);
    finger.Tap(at + cp::Vec3(0.15f, 0.1f, 0.0f), 6);  // a finger is never quite on the middle
    game.RunFor(0.2);
    EXPECT_EQ(game.cannon(), at);
    EXPECT_TRUE(game.Dump()["flying"].empty());
  }
  // Elsewhere on the play the same finger fires.
  ASSERT_TRUE(game.RunUntil([] { return BallShooter::instance->canShoot; }, 5.0));
  finger.Tap({0.0f, 2.0f, 0.0f}, 6);
  game.RunFor(0.1);
  EXPECT_FALSE(game.Dump()["flying"].empty());
}

}  // namespace
