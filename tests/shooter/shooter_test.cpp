// The cannon on the real engine: aiming modes, the held finger, swapping and refilling, special
// conversions and their pending update, held colours leaving the board, status effects, and its
// script event and dump sections.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "chain/GameState.h"
#include "platform/debug/DebugHooks.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shell/DialogController.h"
#include "support/LevelFixture.h"

namespace {

using testsupport::ShooterLevel;
using testsupport::T;
using OptT = std::optional<T>;

// Where a still chain is out of the way of shots fired upwards from the left.
const cp::Vec3 EMPTY_SKY(-2.5f, 5.0f, 0.0f);

using testsupport::FlyingCount;

// The cases run in a fresh level each, and the cannon starts at (0, −4). With Rotate the flight is
// the unit vector from there to the touch: (−3, 0) gives (−3, 4), length 5, so (−0.6, 0.8). With
// Up and Down the cannon goes to the touch's x instead, and the touch's y has no effect on the
// direction.
TEST(Aiming, TheThreeModes) {
  struct Case {
    BallShooter::Type type;
    cp::Vec3 touch;
    cp::Vec3 direction;  // of the flight
    float rootX;         // where the cannon stands after the shot
  };
  const Case cases[] = {
      {BallShooter::Type::Rotate, {-3.0f, 0.0f, 0.0f}, {-0.6f, 0.8f, 0.0f}, 0.0f},
      // a touch below the cannon fires downwards
      {BallShooter::Type::Rotate, {0.0f, -6.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 0.0f},
      {BallShooter::Type::Up, {-2.5f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, -2.5f},
      // Down fires upwards too
      {BallShooter::Type::Down, {-1.5f, -4.5f, 0.0f}, {0.0f, 1.0f, 0.0f}, -1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(BallShooter::Name(c.type));
    ShooterLevel level;
    level.BuildWave("1", true, c.type);
    // Passing no type keeps the ball the cannon was loaded with. Fire returns null if the ball
    // that left isn't that one, which is why the result is checked before use.
    Sphere* shot = level.Fire(std::nullopt, {0.0f, -4.0f, 0.0f}, c.touch);
    ASSERT_NE(shot, nullptr);
    // The length of the difference catches a wrong heading and a direction that isn't of unit
    // length alike.
    EXPECT_NEAR(glm::length(shot->flyingDirection - c.direction), 0.0f, 1e-4f);
    EXPECT_NEAR(level.shooter().cannonRoot().position().x, c.rootX, 1e-4f);
    // The ball is already in flight here, so the next frame moves it by a full frame's share, 1/60
    // s, of its speed.
    const cp::Vec3 p = shot->position();
    level.Step();
    EXPECT_NEAR(glm::length(shot->position() - p), Sphere::FLYING_SPEED / 60.0f, 1e-4f);
    // The fire animation, then the rest.
    const cp::TrackEntry* anim = level.shooter().skeletonAnimation->GetCurrent(1);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->animation, "ban1");
    // A missed shot ends where it leaves the play area.
    ASSERT_TRUE(level.Settle(2.0));
    EXPECT_FALSE(level.shooter().flyingBall);
  }
  ShooterLevel level;
  level.BuildWave("1", true);
  // Both places must be full first, or an empty cannon would also fire nothing and the check would
  // prove nothing.
  ASSERT_TRUE(level.WaitReady());
  // A touch exactly on the cannon's turning point gives no direction: nothing is fired.
  level.shooter().Shoot(level.shooter().cannonRoot().position());
  EXPECT_EQ(FlyingCount(level.scene()), 0);
  // The refused shot must not use up the loaded ball.
  EXPECT_TRUE(level.shooter().slots[0].sphere);
}

TEST(HeldFinger, FiresAStreamOneBallAtATimeAndNeverFromAPressOnTheCannon) {
  ShooterLevel level;
  level.BuildWave("1", true);
  ASSERT_TRUE(level.WaitReady());
  // The cannon stands straight below the touch, so the stream goes straight up at x = −2.5, clear
  // of the chain.
  level.shooter().cannonRoot().SetPosition({-2.5f, -4.0f, 0.0f});
  level.pointer.Down(EMPTY_SKY);
  // 120 frames are 2 s of play. The finger goes down once and stays down throughout.
  int shots = 0, most = 0;
  cp::Ref<Sphere> last;
  for (int f = 0; f < 120; ++f) {
    level.Step();
    most = std::max(most, FlyingCount(level.scene()));
    // A shot is counted when a different ball becomes the flying one. The second condition skips
    // the gaps during a refill, when no ball is flying.
    if (level.shooter().flyingBall.get() != last.get() && level.shooter().flyingBall) {
      ++shots;
      last = level.shooter().flyingBall;
    }
  }
  // Each ball flies about 0.85 s to the edge of the play area; the next leaves after it and a
  // 0.2 s refill.
  EXPECT_EQ(most, 1);
  // A cycle takes about 0.85 + 0.2 = 1.05 s, so shots leave near 0 and 1.05 s, and a third near
  // 2.1 s may or may not fall inside the window.
  EXPECT_GE(shots, 2);
  EXPECT_LE(shots, 3);
  // The finger has to lift before the wait, since a held finger would go on firing and emptying
  // the places.
  level.pointer.Up();
  ASSERT_TRUE(level.WaitReady());

  // A press that starts on the cannon swaps and never fires, even once it moves off the cannon.
  const OptT held[2] = {level.shooter().HeldType(0), level.shooter().HeldType(1)};
  const cp::Vec3 cannon = level.shooter().cannonRoot().position();
  level.pointer.Down(cannon);
  level.Step();
  EXPECT_TRUE(level.shooter().isExchanging);
  // The finger stays down and slides to a point that would fire if the press had begun there.
  level.pointer.Move(EMPTY_SKY);
  for (int f = 0; f < 30; ++f) {
    level.Step();
    EXPECT_EQ(FlyingCount(level.scene()), 0);
  }
  EXPECT_EQ(level.shooter().HeldType(0), held[1]);
  EXPECT_EQ(level.shooter().HeldType(1), held[0]);
  level.pointer.Up();
  // The release gets a frame of its own before the next press. Pointer actions are queued and
  // handed over together at the next frame, so without this step both would arrive at once.
  level.Step();
  level.pointer.Down(EMPTY_SKY);
  level.Step();
  EXPECT_EQ(FlyingCount(level.scene()), 1);
}

// The finger goes down while play is blocked and is never lifted. No ball may leave for 30 frames,
// and once the block is gone the same press must fire, so a block delays the held finger rather
// than cancelling it.
TEST(HeldFinger, NothingIsFiredThroughTheInterfaceOrWhilePlayIsHeld) {
  struct Case {
    const char* what;
    std::function<void(ShooterLevel&)> block, unblock;
  };
  // Shared by the first two cases: block stores the object it made here and unblock destroys it.
  // The lambdas hold it by reference, so it must outlive the case table.
  cp::Object* canvas = nullptr;
  const Case cases[] = {
      {"an interface element under the finger",
       [&](ShooterLevel& l) {
         canvas = &l.scene().CreateObject("Canvas");
         canvas->Add<cp::ui::Canvas>();
         cp::Object& panel = l.scene().CreateObject("Panel", canvas);
         panel.Add<cp::ui::RectTransform>().Stretch();
         panel.Add<cp::ui::Image>();
       },
       [&](ShooterLevel& l) { l.scene().Destroy(*canvas); }},
      {"an open dialog",
       [&](ShooterLevel& l) {
         canvas = &l.scene().CreateObject("Dialogs");
         auto& dialogs = canvas->Add<DialogController>();
         // The dialog is made current directly, without the steps that normally open one. It hangs
         // under the same object as its controller, which the unblock destroys.
         dialogs.current = &l.scene().CreateObject("Dialog", canvas).Add<Dialog>();
       },
       [&](ShooterLevel& l) { l.scene().Destroy(*canvas); }},
      {"a level that has ended", [](ShooterLevel& l) { l.main->status = MainController::Status::Completed; },
       [](ShooterLevel& l) { l.main->status = MainController::Status::Playing; }},
      {"a bomb rain", [](ShooterLevel&) { MonoUtils::instance->numDroppingBomb = 1; },
       [](ShooterLevel&) { MonoUtils::instance->numDroppingBomb = 0; }},
      {"a section rolling back", [](ShooterLevel&) { GameState::BeginReversing(); },
       [](ShooterLevel&) { GameState::EndReversing(); }},
      {"a blocked cannon", [](ShooterLevel& l) { l.shooter().canShoot = false; },
       [](ShooterLevel& l) { l.shooter().canShoot = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShooterLevel level;
    level.BuildWave("1", true);
    ASSERT_TRUE(level.WaitReady());
    c.block(level);
    level.pointer.Down(EMPTY_SKY);
    for (int f = 0; f < 30; ++f) {
      level.Step();
      ASSERT_EQ(FlyingCount(level.scene()), 0);
    }
    c.unblock(level);
    // The finger is still down from before, so two frames are enough for the waiting shot to
    // leave.
    level.Step(2);
    EXPECT_EQ(FlyingCount(level.scene()), 1);
  }
}

// A swap asked for while the places are being refilled is dropped, not put off: after the refill
// the second ball has moved up as usual.
TEST(Places, ASwapDuringARefillSwapsNothing) {
  ShooterLevel level;
  level.BuildWave("1", true);
  ASSERT_TRUE(level.WaitReady());
  // Two different colours make it visible which ball ends up in which place.
  level.shooter().Hold(T::Sphere2, T::Sphere3);
  level.shooter().cannonRoot().SetPosition({-2.5f, -4.0f, 0.0f});
  // Fire returns right after the ball leaves, well within the 0.2 s refill, so the press below
  // lands in the middle of it.
  ASSERT_NE(level.Fire(std::nullopt, {-2.5f, -4.0f, 0.0f}, EMPTY_SKY), nullptr);
  EXPECT_TRUE(level.shooter().isReplacing);
  level.pointer.Down(level.shooter().cannonRoot().position());
  level.Step();
  // This shows that the press did reach the cannon, so the missing swap isn't down to a missed
  // touch.
  EXPECT_TRUE(level.shooter().isCannonPointerDown);
  EXPECT_FALSE(level.shooter().isExchanging);
  ASSERT_TRUE(level.RunUntil([&] { return !level.shooter().isReplacing; }, 1.0));
  // Sphere3 waited in the second place and moved up when Sphere2 was fired. The second place gets
  // a new ball, whose type is left open here.
  EXPECT_EQ(level.shooter().HeldType(0), T::Sphere3);
  EXPECT_TRUE(level.shooter().HeldType(1).has_value());
}

TEST(Places, SpecialConversionsAndThePendingUpdate) {
  using Op = void (BallShooter::*)();
  struct Case {
    const char* what;
    // The conversions share one signature, so a member pointer lets a single loop run them.
    Op op;
    OptT current, next;
  };
  const Case cases[] = {
      {"multicolour: both", &BallShooter::CreateMultiColors, T::MultiColor, T::MultiColor},
      {"laser: both", &BallShooter::CreateLaser, T::Laser, T::Laser},
      {"arrow", &BallShooter::CreateArrow, T::Arrow, T::Sphere2},
      {"bomb", &BallShooter::CreateBomb, T::Bomb, T::Sphere2},
      {"thunder", &BallShooter::CreateThunder, T::Thunder, T::Sphere2},
      {"fire", &BallShooter::CreateFire, T::Fire, T::Sphere2},
      {"ultimate", &BallShooter::CreateUltimate, T::Ultimate, T::Sphere2},
      {"colour", &BallShooter::CreateColor, T::Color, T::Sphere2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShooterLevel level;
    level.BuildWave("1", true);
    ASSERT_TRUE(level.WaitReady());
    BallShooter& s = level.shooter();
    s.Hold(T::Sphere1, T::Sphere2);
    (s.*c.op)();
    EXPECT_EQ(s.HeldType(0), T::Sphere1) << "converted at the next frame";
    level.Step();
    EXPECT_EQ(s.HeldType(0), c.current);
    EXPECT_EQ(s.HeldType(1), c.next);
    // The request is used up once applied, so it can't convert the following balls too.
    EXPECT_EQ(s.applyUpdate, nullptr);
  }

  // During a swap the request waits, and converts the ball that is current after the swap.
  ShooterLevel level;
  level.BuildWave("1", true);
  ASSERT_TRUE(level.WaitReady());
  BallShooter& s = level.shooter();
  s.Hold(T::Sphere1, T::Sphere2);
  s.ExchangeBalls();
  s.UpdateBalls();
  // There is room for one pending request and the last one wins, so the bomb is what comes out
  // after the swap.
  s.CreateBomb();  // replaces the pending update
  level.Step(5);
  // Five frames in, the places have already changed over while the swap animation still runs, and
  // the bomb is still waiting.
  EXPECT_EQ(s.HeldType(0), T::Sphere2);
  ASSERT_TRUE(level.RunUntil([&] { return !s.isExchanging; }, 1.0));
  // The pending request is applied in a frame after the swap has ended, hence one more step.
  level.Step();
  EXPECT_EQ(s.HeldType(0), T::Bomb);
  EXPECT_EQ(s.HeldType(1), T::Sphere1);
  // A bomb asked for again changes nothing.
  const Sphere* bomb = s.slots[0].sphere.get();
  s.CreateBomb();
  level.Step();
  // Comparing the objects rather than their types also catches a bomb replaced by another bomb.
  EXPECT_EQ(s.slots[0].sphere.get(), bomb);
}

// The shot joins the two 1s and the three burst, leaving no ball of colour 1 on the board. The
// second held ball has moved to the first place by then, so that is where `stays` is checked: it
// either keeps its type or is replaced.
TEST(Places, HeldBallsOfAColourThatLeftTheBoardAreReplaced) {
  struct Case {
    T second;
    bool stays;
  };
  const Case cases[] = {{T::Sphere1, false}, {T::MultiColor, true}, {T::Bomb, true}, {T::Color, true},
                        {T::Hidden, true},   {T::Laser, false},     {T::Fire, false}, {T::Thunder, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Sphere::Name(c.second));
    ShooterLevel level;
    level.BuildWave("2 1 1 3", true);
    ASSERT_TRUE(level.WaitReady());
    level.shooter().Hold(T::Sphere1, c.second);
    // Aiming 0.15 left of the centre of one of the 1s makes the hit land off-centre, on the side
    // the chain comes from.
    const cp::Vec3 target = level.at(2) - cp::Vec3(0.15f, 0.0f, 0.0f);
    ASSERT_NE(level.FireUpAt(std::nullopt, target), nullptr);
    // A rising score is the sign that the group has burst. The held balls are looked at after
    // that, when the cannon is ready again.
    ASSERT_TRUE(level.RunUntil([&] { return level.score() > 0; }, 2.0));
    ASSERT_TRUE(level.WaitReady());
    for (int i = 0; i < 2; ++i) EXPECT_NE(level.shooter().HeldType(i), T::Sphere1) << i;
    EXPECT_EQ(level.shooter().HeldType(0) == c.second, c.stays);
  }
}

// --- status effects ---

TEST(Cannon, BlockedAtTheStartThenFree) {
  ShooterLevel level;
  Attacks a;
  a.attacks = {testsupport::Listed("1 2 3")};
  // BuildWave isn't used because it waits until the cannon may shoot, which would skip the very
  // period under test.
  level.Build(a);
  // The finger is down from the start, so the first shot marks the moment the cannon becomes free,
  // 3 s on the clock.
  level.pointer.Down(EMPTY_SKY);
  level.RunFor(1.5);
  EXPECT_TRUE(level.shooter().slots[0].sphere) << "the places fill after 1.2 s";
  ASSERT_TRUE(level.RunUntil([&] { return level.shooter().flyingBall.get() != nullptr; }, 3.0));
  EXPECT_GE(level.engine.clock().Time(), 3.0);
  EXPECT_LT(level.engine.clock().Time(), 3.1);
}

TEST(Cannon, ShotsThatSlowOrBlockIt) {
  struct Hit {
    double t;
    const char* tag;
  };
  // `tocBan` is 0.3 while the cannon is slowed and 1 otherwise. Hits and probes are timed from the
  // start of the case and must be listed in ascending order, because the loop below walks through
  // both lists once.
  struct Probe {
    double t;
    bool canShoot;
    float tocBan;
  };
  struct Case {
    const char* what;
    std::vector<Hit> hits;
    std::vector<Probe> probes;
    const char* animation;
  };
  // Effects overlap without adding up. A BallLaser at 0 would block until 4 s, but a Ball at 1 s
  // frees the cannon at about 2 s. With Ball1 at 0 and 2 s, the first block's end at 2.5 s frees
  // it, although the second would last until 4.5 s.
  const Case cases[] = {
      {"Ball slows for 2.5 s", {{0, "Ball"}}, {{0.1, true, 0.3f}, {2.4, true, 0.3f}, {2.6, true, 1.0f}}, "dongbang1"},
      {"Ball1 blocks for 2.5 s", {{0, "Ball1"}}, {{0.1, false, 1.0f}, {2.4, false, 1.0f}, {2.6, true, 1.0f}}, "dongbang1"},
      {"BallLaser blocks for 4 s", {{0, "BallLaser"}}, {{3.9, false, 1.0f}, {4.1, true, 1.0f}}, "cantshoot1"},
      {"a Ball during a block frees the cannon a second later, slowed",
       {{0, "BallLaser"}, {1, "Ball"}},
       {{1.9, false, 0.3f}, {2.1, true, 0.3f}},
       "cantshoot1"},
      {"the first of two blocks to end unblocks", {{0, "Ball1"}, {2, "Ball1"}}, {{2.4, false, 1.0f}, {2.6, true, 1.0f}}, "dongbang1"},
      {"other tags change nothing", {{0, "Sphere"}, {0.1, "Bullet"}}, {{0.5, true, 1.0f}}, "idle1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShooterLevel level;
    level.BuildWave("1", true);
    ASSERT_TRUE(level.WaitReady());
    // A known animation on the track makes a change visible, and lets the case with other tags
    // show that nothing was played.
    level.shooter().skeletonAnimation->SetAnimation(1, "idle1", true);
    const double t0 = level.engine.clock().Time();
    std::size_t h = 0, p = 0;
    const cp::Vec3 at = level.shooter().cannonRoot().position();
    while (p < c.probes.size()) {
      const double now = level.engine.clock().Time() - t0;
      // The small tolerance keeps a rounding error in the clock from pushing an event to the next
      // frame.
      if (h < c.hits.size() && now >= c.hits[h].t - 1e-9) {
        cp::Object& shot = testsupport::Tagged(level.scene(), c.hits[h].tag, at);
        level.Step();
        // The shot exists for a single frame, long enough to touch the cannon once.
        level.scene().Destroy(shot);
        // The animation is compared after the first hit, so in the mixed case it is the one of the
        // BallLaser.
        if (h == 0) {
          EXPECT_EQ(level.shooter().skeletonAnimation->GetCurrent(1)->animation, c.animation);
        }
        ++h;
        continue;
      }
      if (now >= c.probes[p].t - 1e-9) {
        EXPECT_EQ(level.shooter().canShoot, c.probes[p].canShoot) << "at " << c.probes[p].t;
        EXPECT_FLOAT_EQ(level.shooter().tocBan, c.probes[p].tocBan) << "at " << c.probes[p].t;
        ++p;
        // Reading a probe takes no time, so the loop goes round again without a frame. Time moves
        // on when neither a hit nor a probe is due.
        continue;
      }
      level.Step();
    }
  }
}

TEST(Cannon, ASlowedShotFliesAt3Point6) {
  ShooterLevel level;
  level.BuildWave("1", true);
  ASSERT_TRUE(level.WaitReady());
  const cp::Vec3 at = level.shooter().cannonRoot().position();
  cp::Object& hit = testsupport::Tagged(level.scene(), "Ball", at);
  level.Step();
  level.scene().Destroy(hit);
  // The order matters: the first shot leaves during the slow at 12 × 0.3 = 3.6 units a second, the
  // second after it at the full 12.
  for (float speed : {3.6f, 12.0f}) {
    Sphere* shot = level.Fire(std::nullopt, {-2.5f, -4.0f, 0.0f}, EMPTY_SKY);
    ASSERT_NE(shot, nullptr);
    const cp::Vec3 p = shot->position();
    level.Step();
    // One frame's distance times 60 gives units per second.
    EXPECT_NEAR(glm::length(shot->position() - p) * 60.0f, speed, 1e-3f);
    level.RunFor(2.6);  // the slow is over
  }
}

// --- script and dump ---

TEST(Script, HoldReplacesTheHeldBallsAndTheDumpShowsTheCannon) {
  ShooterLevel level;
  level.BuildWave("1", true);
  ASSERT_TRUE(level.WaitReady());
  cp::DebugHooks& debug = level.scene().debug();
  std::string error;
  ASSERT_TRUE(debug.RunScriptHandler("hold", nlohmann::json::parse(R"(["Bomb", "MultiColor"])"), error)) << error;
  EXPECT_EQ(level.shooter().HeldType(0), T::Bomb);
  EXPECT_EQ(level.shooter().HeldType(1), T::MultiColor);
  // A null leaves that place as it is, so the bomb from the first call stays.
  ASSERT_TRUE(debug.RunScriptHandler("hold", nlohmann::json::parse(R"([null, "Sphere3"])"), error)) << error;
  EXPECT_EQ(level.shooter().HeldType(0), T::Bomb);
  EXPECT_EQ(level.shooter().HeldType(1), T::Sphere3);
  // Refused are an unknown name, a type the cannon doesn't accept, numbers instead of names, and a
  // list that lacks the second place.
  for (const char* bad : {R"(["Nope", null])", R"(["Pusher", null])", R"([1, 2])", R"(["Sphere1"])"}) {
    EXPECT_FALSE(debug.RunScriptHandler("hold", nlohmann::json::parse(bad), error)) << bad;
    EXPECT_FALSE(error.empty());
  }

  // The dump is taken just after the shot, so it shows the bomb in flight, the first place empty
  // and Sphere3 still in the second.
  ASSERT_NE(level.Fire(std::nullopt, {-2.5f, -4.0f, 0.0f}, EMPTY_SKY), nullptr);
  nlohmann::json dump;
  debug.WriteDump(dump);
  const auto& shooter = dump["shooter"];
  EXPECT_EQ(shooter["type"], "Rotate");
  EXPECT_TRUE(shooter["slots"][0].is_null()) << "refilling";
  EXPECT_EQ(shooter["slots"][1], "Sphere3");
  EXPECT_EQ(shooter["canShoot"], true);
  EXPECT_EQ(dump["flying"].size(), 1u);
  EXPECT_EQ(dump["flying"][0]["type"], "Bomb");
  EXPECT_EQ(dump["flying"][0]["status"], "Flying");
  EXPECT_TRUE(dump.contains("score"));
}

}  // namespace
