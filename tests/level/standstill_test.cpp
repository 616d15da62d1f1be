// The game's own levels played headless as the runner plays them, with shots from a script or from
// a seeded random hand, watched for a path whose balls all stand still while nothing holds the
// play: a chain that stops for good is a level that can never end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "content/Content.h"
#include "level/MainController.h"
#include "platform/core/Random.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "progress/CPlayerPrefs.h"
#include "shell/Dialog.h"
#include "shooter/BallShooter.h"
#include "support/LevelFixture.h"
#include "util/GameSettings.h"

namespace {

// A finger: goes down at a world point at a frame, comes up at a later one.
class Finger : public cp::InputSource {
 public:
  void Down(int frame, const cp::Vec3& at) { events_.push_back({frame, true, at}); }
  void Up(int frame) { events_.push_back({frame, false, {}}); }

  void Sample(cp::Input& input, const cp::Scene& s) override {
    const long frame = std::lround(s.time() * 60.0);
    while (next_ < events_.size() && events_[next_].frame <= frame) {
      const Event& e = events_[next_++];
      if (!e.down) {
        input.PointerUp();
        continue;
      }
      // Through the main camera, as the runner maps a script's points.
      if (const cp::Camera* camera = s.mainCamera()) {
        input.PointerDown(camera->WorldToScreen({e.at.x, e.at.y, 0.0f}));
        continue;
      }
      const float sw = static_cast<float>(input.screenWidth()), sh = static_cast<float>(input.screenHeight());
      const float hw = cp::Camera::DEFAULT_HALF_WIDTH, hh = hw * sh / sw;
      input.PointerDown({(e.at.x / hw + 1.0f) * 0.5f * sw, (1.0f - e.at.y / hh) * 0.5f * sh});
    }
  }

 private:
  struct Event {
    int frame;
    bool down;
    cp::Vec3 at;
  };
  std::vector<Event> events_;
  std::size_t next_ = 0;
};

// One of the game's levels from its own level file, on a fresh store, started as the runner starts
// it; every frame it notes for how long each path's balls have all stood where they were.
class PlayedLevel {
 public:
  PlayedLevel(int level, std::uint64_t seed) : engine(seed) {
    const GameSettings settings = LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets"));
    CPlayerPrefs::UseSettings(settings.prefs);
    std::string error;
    store_ = cp::Preferences::Open(dir_ / "prefs.sqlite3", error);
    EXPECT_TRUE(store_) << error;
    testsupport::StartRun();
    engine.SetInputSource(&finger);
    content::ContentOptions options;
    options.assetsDir = CHAINPOP_SOURCE_DIR "/assets";
    options.levelsDir = options.assetsDir + "/levels";
    options.dataDir = dir_.path();
    options.level = level;
    options.headless = true;
    content::RegisterScenes(engine.scene(), options);
    engine.scene().LoadSceneNow(content::StartScene(options));
  }

  // The frame about to run.
  int frame() const { return frame_; }
  MainController* main() const { return MainController::instance; }
  bool over() const {
    const MainController* m = main();
    // The continue offer holds the play until the player answers it: nothing more to watch.
    return !m || m->status == MainController::Status::Completed || m->numBallFallHoles >= 5;
  }

  void Step() {
    engine.Step();
    ++frame_;
    const MainController* m = main();
    if (!m) return;
    const bool held = (DialogController::instance && DialogController::instance->IsDialogShowing()) ||
                      GameState::pauseGame || SphereController::isPausing;
    if (!GameState::IsNormal() && !held) {
      held_ += cp::FRAME_SECONDS;
      if (held_ > longestHeld) {
        longestHeld = held_;
        heldState = GameState::Name(GameState::GetLastState());
        heldEnd = engine.clock().Time();
      }
    } else {
      held_ = 0.0;
    }
    still_.resize(m->sphereControllers.size(), 0.0);
    last_.resize(m->sphereControllers.size());
    for (std::size_t p = 0; p < m->sphereControllers.size(); ++p) {
      std::vector<cp::Vec3> now;
      for (const Sphere* b : m->sphereControllers[p]->spheres) now.push_back(b->position());
      if (!now.empty() && now == last_[p] && !held) {
        still_[p] += cp::FRAME_SECONDS;
        if (still_[p] > longest) {
          longest = still_[p];
          longestPath = static_cast<int>(p);
          longestEnd = engine.clock().Time();
        }
      } else {
        still_[p] = 0.0;
      }
      last_[p] = std::move(now);
    }
  }

  // Runs until `seconds` of game time or the level is over.
  void PlayUntil(double seconds) {
    while (frame_ < std::lround(seconds * 60.0) && !over()) Step();
  }

  std::string Describe() const {
    return "path " + std::to_string(longestPath) + " stood still " + std::to_string(longest) + " s until " +
           std::to_string(longestEnd) + " s";
  }

  TempDir dir_;
  std::unique_ptr<cp::Preferences> store_;
  Finger finger;
  cp::Engine engine;
  // The longest time a path with balls stood still, which path and when it ended.
  double longest = 0.0;
  int longestPath = -1;
  double longestEnd = 0.0;
  // The longest time the play state stayed off Normal (which blocks the cannon), its top, its end.
  double longestHeld = 0.0;
  std::string heldState;
  double heldEnd = 0.0;

 private:
  double held_ = 0.0;
  int frame_ = 0;
  std::vector<double> still_;
  std::vector<std::vector<cp::Vec3>> last_;
};

constexpr double LONGEST_STAND_STILL = 5.0;
constexpr double LONGEST_HELD_STATE = 15.0;

// A player's hand with seeded random aims: half at the last ball of a path (where the balls come
// in), the rest at a random ball, just below an entrance or anywhere on the board. It holds the
// finger down until a ball leaves, then waits up to a second.
class RandomHand {
 public:
  explicit RandomHand(std::uint64_t seed) : random_(seed) {}

  void Play(PlayedLevel& game) {
    const int f = game.frame();
    BallShooter* shooter = BallShooter::instance;
    if (holding_) {
      if (shooter && shooter->flyingBall.get() && shooter->flyingBall.get() != lastFired_) {
        lastFired_ = shooter->flyingBall.get();
        game.finger.Up(f);
        holding_ = false;
        next_ = f + 1 + random_.Range(0, 60);
      }
      return;
    }
    if (f < next_ || !game.main() || !shooter) return;
    game.finger.Down(f, Touch(*shooter, Aim(*game.main())));
    holding_ = true;
  }

 private:
  cp::Vec3 Aim(const MainController& m) {
    cp::Vec3 aim(random_.Range(-3.0f, 3.0f), random_.Range(-2.0f, 6.0f), 0.0f);
    const int kind = random_.Range(0, 6);
    if (m.sphereControllers.empty()) return aim;
    const SphereController& c =
        *m.sphereControllers[static_cast<std::size_t>(random_.Range(0, static_cast<int>(m.sphereControllers.size())))];
    const std::vector<Sphere*>& balls = c.spheres;
    if (kind < 3 && !balls.empty()) return balls.back()->position();
    if (kind == 3 && !balls.empty())
      return balls[static_cast<std::size_t>(random_.Range(0, static_cast<int>(balls.size())))]->position();
    if (kind == 4 && !c.waypoints().empty())
      return c.waypoints().front() + cp::Vec3(random_.Range(-0.6f, 0.6f), random_.Range(-1.5f, -0.3f), 0.0f);
    return aim;
  }

  // Where the finger goes for an aim: on the line from the cannon, below the top bar; a sliding
  // cannon only takes the finger's x.
  static cp::Vec3 Touch(BallShooter& shooter, cp::Vec3 aim) {
    const cp::Vec3 cannon = shooter.cannonRoot().position();
    aim.z = 0.0f;
    if (shooter.type != BallShooter::Type::Rotate) return {aim.x, 2.0f, 0.0f};
    if (aim.y > TOUCH_TOP && aim.y > cannon.y) {
      aim = cannon + (aim - cannon) * ((TOUCH_TOP - cannon.y) / (aim.y - cannon.y));
      aim.z = 0.0f;
    }
    return aim;
  }

  static constexpr float TOUCH_TOP = 4.0f;
  cp::Random random_;
  int next_ = 0;
  bool holding_ = false;
  const Sphere* lastFired_ = nullptr;
};

int FrameAt(double t) { return static_cast<int>(std::ceil(t * 60.0 - 1e-6)); }

}  // namespace

TEST(StandStill, AShotIntoTheTailWhileTheChainRacesInLeavesItRolling) {
  // Outside testing: the fired ball joined behind the last ball while the chain was still coming
  // in fast, and the ball spawned next was linked to it while it glided.
  struct Case {
    int level;
    double down;
    cp::Vec3 at;
  };
  const Case cases[] = {{2, 3.393, {-0.558f, 5.0f, 0.0f}}, {4, 3.25, {-2.62f, 5.0f, 0.0f}}};
  for (const Case& c : cases) {
    PlayedLevel game(c.level, 3);
    game.finger.Down(FrameAt(c.down), c.at);
    game.finger.Up(FrameAt(c.down + 0.05));
    game.PlayUntil(25.0);
    EXPECT_LE(game.longest, LONGEST_STAND_STILL) << "level " << c.level << ": " << game.Describe();
    ASSERT_NE(game.main(), nullptr);
    for (const SphereController* ctl : game.main()->sphereControllers) EXPECT_GT(ctl->spheres.size(), 9u) << c.level;
  }
}

// Seeded random play of one of the first levels; one test a level, so that they run side by side.
class RandomPlay : public testing::TestWithParam<int> {};

TEST_P(RandomPlay, NeverStopsAPathOrHoldsTheCannon) {
  // Some five seconds a level under the sanitizers; each run seeds the game and the hand anew.
  constexpr int RUNS = 3;
  constexpr double SECONDS = 35.0;
  const int level = GetParam();
  for (int run = 0; run < RUNS; ++run) {
    const std::uint64_t seed = static_cast<std::uint64_t>(100 * level + run);
    PlayedLevel game(level, seed);
    RandomHand hand(seed * 7919u);
    while (game.frame() < static_cast<int>(SECONDS * 60.0) && !game.over()) {
      hand.Play(game);
      game.Step();
    }
    EXPECT_LE(game.longest, LONGEST_STAND_STILL) << "seed " << seed << ": " << game.Describe();
    EXPECT_LE(game.longestHeld, LONGEST_HELD_STATE)
        << "seed " << seed << ": the state " << game.heldState << " held until " << game.heldEnd << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, RandomPlay, testing::Range(1, 6));
