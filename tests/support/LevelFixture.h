#pragma once
// The level of a test, headless on the real engine. One fixture, LevelFixture, starts a level in
// either of two ways: the game's own level scene (interface, dialogs, cannon, chains) from level
// files written to a temporary folder, with a preference store there (also by way of the level
// map); or a level scene of the test's own, built from an Attacks record on fixture paths (the
// level controller, the chain templates and, if asked, the cannon, its play area and the score).
// Each fixture is a fresh run of the game: what lives for a run starts afresh, and what lives for
// a level is set back by the level's own start (level/LevelState), as in the game. LevelGame,
// EnemyGame, BossGame, ChainLevel and ShooterLevel are its usual starts, with their own helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "chain/Attacks.h"
#include "chain/Bound.h"
#include "chain/GameState.h"
#include "chain/Paths.h"
#include "chain/SphereController.h"
#include "content/ChainTemplates.h"
#include "content/Content.h"
#include "content/LevelScene.h"
#include "content/levels/LevelObjects.h"
#include "enemies/Projectiles.h"
#include "level/CProgress.h"
#include "level/LevelDialogs.h"
#include "level/LevelState.h"
#include "level/MainController.h"
#include "level/MonoUtils.h"
#include "level/ScoreNumber.h"
#include "platform/ads/Advertising.h"
#include "platform/ads/SimulatedSdk.h"
#include "platform/analytics/Analytics.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/debug/DebugHooks.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/net/Http.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/EventSystem.h"
#include "progress/CPlayerPrefs.h"
#include "progress/LevelController.h"
#include "shell/Dialog.h"
#include "shell/Sound.h"
#include "shell/Toast.h"
#include "shooter/BallShooter.h"
#include "shooter/UIEvent.h"
#include "util/GameSettings.h"

namespace testsupport {

using T = Sphere::Type;

// --- level files and records ---

// A level file: `numPaths` paths running from the top of the view down to a hole, the waves
// given as listBalls strings, and the target score.
inline std::string LevelJson(int numPaths, const std::vector<std::string>& waves, int score = 1000, float speed = 1.5f,
                             std::vector<float> pathLengths = {}) {
  std::string attacks;
  for (std::size_t i = 0; i < waves.size(); ++i) attacks += (i ? ", " : "") + std::string("{\"listBalls\": \"") + waves[i] + "\"}";
  std::string paths;
  for (int p = 0; p < numPaths; ++p) {
    const float x = numPaths == 1 ? 0.0f : (p == 0 ? -2.0f : 2.0f);
    const float len = p < static_cast<int>(pathLengths.size()) ? pathLengths[static_cast<std::size_t>(p)] : 4.0f;
    paths += (p ? ", " : "") + std::string("{\"nodes\": [[") + std::to_string(x) + ", 6.0], [" + std::to_string(x) + ", " +
             std::to_string(6.0f - len) + "]]}";
  }
  return "{\"speed\": " + std::to_string(speed) + ", \"numPaths\": " + std::to_string(numPaths) +
         ", \"colorball\": 3, \"attacks\": [" + attacks + "], \"shooterType\": \"Rotate\", \"cannonPosition\": [0, -4.6, 0], " +
         "\"score\": " + std::to_string(score) + ", \"paths\": [" + paths + "], \"quad\": {\"backdrop\": \"Meadow\", \"objects\": []}}";
}

// A level file kept under tests/ (`folder` below it, `name` without ".json").
inline nlohmann::json LevelFileOf(const std::string& folder, const std::string& name) {
  std::ifstream in(CHAINPOP_SOURCE_DIR "/tests/" + folder + "/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// One of the enemy fixture levels (tests/enemies/levels).
inline nlohmann::json EnemyFixture(const std::string& name) { return LevelFileOf("enemies/levels", name); }

// One of the boss fixture levels (tests/bosses/levels).
inline nlohmann::json BossFixture(const std::string& name) { return LevelFileOf("bosses/levels", name); }

// Control points (0, y) to (length, y): Catmull–Rom keeps a straight, evenly spaced line straight,
// so the waypoints are x = length / 20, 2 × length / 20, …, length.
inline std::vector<cp::Vec3> Straight(float length, float y = 0.0f) { return {{0.0f, y, 0.0f}, {length, y, 0.0f}}; }

inline Attack Listed(const std::string& balls, float delay = 0.0f) {
  Attack a;
  a.listBalls = balls;
  a.delay = delay;
  return a;
}

inline Attack Random(int from, int to) {
  Attack a;
  a.ballFrom = from;
  a.ballTo = to;
  return a;
}

// Animations the cannon plays, with the names of look 1.
inline std::shared_ptr<const cp::SkeletonData> CannonAnimations() {
  auto d = std::make_shared<cp::SkeletonData>();
  for (const char* n : {"idle1", "ban1", "dongbang1", "cantshoot1"}) d->clips.push_back({n, 0.3f});
  return d;
}

// --- input ---

// Presses keys at the next frame.
class Keys : public cp::InputSource {
 public:
  void Press(cp::Key k) { pending_.push_back(k); }
  void Sample(cp::Input& input, const cp::Scene&) override {
    for (cp::Key k : pending_) input.KeyDown(k);
    pending_.clear();
  }

 private:
  std::vector<cp::Key> pending_;
};

// The pointer as a finger would move it, in world units of the default view.
class Pointer : public cp::InputSource {
 public:
  void Down(const cp::Vec3& world) { pending_.push_back({Kind::Down, world}); }
  void Move(const cp::Vec3& world) { pending_.push_back({Kind::Move, world}); }
  void Up() { pending_.push_back({Kind::Up, {}}); }

  static cp::Vec2 ToScreen(const cp::Input& in, const cp::Vec3& w) {
    const float sw = static_cast<float>(in.screenWidth()), sh = static_cast<float>(in.screenHeight());
    const float hw = cp::Camera::DEFAULT_HALF_WIDTH, hh = hw * sh / sw;
    return {(w.x / hw + 1.0f) * 0.5f * sw, (1.0f - w.y / hh) * 0.5f * sh};
  }

  void Sample(cp::Input& input, const cp::Scene&) override {
    for (const Action& a : pending_) {
      if (a.kind == Kind::Down) input.PointerDown(ToScreen(input, a.at));
      else if (a.kind == Kind::Move) input.PointerMove(ToScreen(input, a.at));
      else input.PointerUp();
    }
    pending_.clear();
  }

 private:
  enum class Kind { Down, Move, Up };
  struct Action {
    Kind kind;
    cp::Vec3 at;
  };
  std::vector<Action> pending_;
};

// --- the fixture ---

// Level files by number.
using LevelFiles = std::vector<std::pair<int, std::string>>;

// Everything a start of the game starts afresh: what lives for a level (which a level's own start
// sets back as well) and what lives for the run (the interstitial cadence of the pause and
// completion dialogs; the ad, network and analytics counts, as the headless runner resets them).
// The ruby switch is the test's to set, as the map sets it before a level.
inline void StartRun() {
  LevelState::Reset();
  PauseDialog::adscount = 0;
  CompleteDialog::adscount = 0;
  cp::ads::ResetCounts();
  cp::net::ResetStats();
  cp::analytics::ResetCounts();
}

class LevelFixture {
 public:
  explicit LevelFixture(std::uint64_t seed = 1) : engine(seed) {
    StartRun();
    cp::ads::SetSimulationSettings({1.0, 0.0});
    engine.SetInputSource(&input_);
  }
  LevelFixture(const LevelFixture&) = delete;
  LevelFixture& operator=(const LevelFixture&) = delete;

  // --- the game's own level scene ---

  // Writes the level files (to `sharedDir` when given), opens the preference store there and starts
  // the game's level scene on `level`. Ads are never filled unless asked for: the game's requests
  // are only counted.
  void Play(int level, const LevelFiles& files, TempDir* sharedDir = nullptr, cp::ads::SimulationSettings ads = {1.0, 0.0}) {
    if (sharedDir) dir_ = sharedDir;
    WriteLevels(files);
    OpenStore();
    cp::ads::SetSimulationSettings(ads);
    RegisterGame(level);
    engine.Step();
    engine.scene().LoadSceneNow(content::LEVEL_SCENE);
    engine.Step();
  }
  // Writes the level files, opens the preference store (encrypted, as the game's start switches
  // it) and starts on the level map, as a player who pressed Play.
  void PlayFromMap(const LevelFiles& files) {
    WriteLevels(files);
    CPlayerPrefs::useRijndael(true);
    OpenStore();
    RegisterGame(0);
    engine.Step();
    engine.scene().LoadSceneNow(content::MAP_SCENE);
    engine.Step();
  }
  // Level files into the fixture's folder, as "Level_" + number.
  void WriteLevels(const LevelFiles& files) {
    for (const auto& [n, text] : files) std::ofstream((*dir_) / ("Level_" + std::to_string(n) + ".json")) << text;
  }
  // The preference store in the fixture's folder, read with the game's settings.
  void OpenStore() {
    const GameSettings settings = LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets"));
    CPlayerPrefs::UseSettings(settings.prefs);
    std::string error;
    store = cp::Preferences::Open((*dir_) / "prefs.sqlite3", error);
    EXPECT_TRUE(store) << error;
  }
  // The game's scenes over the fixture's folder (its level files and data), `level` chosen as a
  // command line chooses it (0: none).
  void RegisterGame(int level) {
    content::ContentOptions options;
    options.assetsDir = CHAINPOP_SOURCE_DIR "/assets";
    options.levelsDir = dir_->path();
    options.dataDir = dir_->path();
    options.level = level;
    options.headless = true;
    content::RegisterScenes(engine.scene(), options);
  }

  // --- a level scene of the test's own ---

  // How Build makes its scene.
  struct OwnLevel {
    int index = 7;
    std::string name = "FixtureLevel";
    std::string pathsTemplate = "FixturePaths";
    // The cannon (at the level's cannon position, (0, −4) when it names none), its play area and
    // the score display.
    bool cannon = false;
  };
  // Steps the first frame and registers the ball templates, before anything is built.
  void PrepareOwnLevel() {
    engine.Step();
    content::RegisterChainTemplates(scene());
  }
  // Loads a level scene with these waves and paths; the chain controllers appear at the next frame.
  void Build(Attacks attacks, std::vector<std::vector<cp::Vec3>> paths, const OwnLevel& own) {
    Paths::RegisterTemplate(scene(), own.pathsTemplate, std::move(paths));
    attacks.paths = own.pathsTemplate;
    if (own.cannon && !attacks.cannonPosition) attacks.cannonPosition = cp::Vec3(0.0f, -4.0f, 0.0f);
    if (!Sound::instance) {
      cp::Object& sound = scene().CreateObject("Sound");
      sound.DontDestroyOnLoad();
      sound.Add<Sound>();
    }
    ownIndex_ = own.index;
    scene().RegisterScene(own.index, own.name, [this, attacks, withCannon = own.cannon](cp::Scene& s) {
      // As the game's level scene does before it builds a level.
      LevelState::Reset();
      s.CreateObject("MonoUtils").Add<MonoUtils>();
      if (withCannon) {
        cannon_ = &BallShooter::BuildCannon(s, *attacks.cannonPosition, CannonAnimations());
        s.CreateObject("Bound").Add<Bound>();
        s.CreateObject("ScoreNumber").Add<ScoreNumber>();
      }
      auto& holder = s.CreateObject("SphereControllers");
      main_ = &s.CreateObject("MainController").Add<MainController>();
      main_->sphereControllersObject = &holder;
      main_->attacks = attacks;
      main_->level = 1;
    });
    scene().LoadSceneNow(own.index);
  }
  // Leaves the level for a fresh copy of it, as a replay does.
  void Reload() { scene().LoadSceneNow(ownIndex_); }

  // --- running ---

  cp::Scene& scene() { return engine.scene(); }
  double now() { return engine.clock().Time(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step();
  }
  void RunFor(double seconds) { engine.RunUntil(now() + seconds); }
  template <typename F>
  bool RunUntil(F condition, double maxSeconds) { return engine.RunUntil(condition, maxSeconds); }
  // Presses the named button and runs the frame.
  bool Click(const std::string& name) {
    const bool ok = cp::ui::ClickNamed(scene(), name);
    engine.Step();
    return ok;
  }
  // The back key, and the frame that takes it.
  void Back() {
    keys.Press(cp::Key::Escape);
    engine.Step();
  }
  // Every system's dump section, as the headless runner writes them.
  nlohmann::json Dump() {
    nlohmann::json d = nlohmann::json::object();
    scene().debug().WriteDump(d);
    return d;
  }

  // --- what the level has ---

  MainController& main() { return *MainController::instance; }
  DialogController& dialogs() { return *DialogController::instance; }
  std::vector<std::string> open() { return dialogs().OpenDialogNames(); }
  SphereController& controller(int i = 0) { return *MainController::instance->sphereControllers.at(static_cast<std::size_t>(i)); }
  std::vector<Sphere::Type> Types(int path = 0) {
    std::vector<Sphere::Type> out;
    for (const Sphere* b : controller(path).spheres) out.push_back(b->type);
    return out;
  }
  BallShooter& shooter() { return *BallShooter::instance; }
  cp::Vec3 cannonPosition() { return UIEvent::instance->object().position(); }
  int score() { return ScoreNumber::instance ? ScoreNumber::instance->Number() : -1; }

 private:
  // Keys and pointer together, as one device gives them.
  class Both : public cp::InputSource {
   public:
    Both(Keys& k, Pointer& p) : keys_(k), pointer_(p) {}
    void Sample(cp::Input& input, const cp::Scene& scene) override {
      keys_.Sample(input, scene);
      pointer_.Sample(input, scene);
    }

   private:
    Keys& keys_;
    Pointer& pointer_;
  };

  TempDir ownDir_;
  int ownIndex_ = 7;

 protected:
  // The level controller and the cannon of the fixture's own scene (null until it is built; the
  // cannon only when asked for).
  MainController* main_ = nullptr;
  cp::Object* cannon_ = nullptr;

 public:
  TempDir* dir_ = &ownDir_;
  std::unique_ptr<cp::Preferences> store;
  Keys keys;
  Pointer pointer;

 private:
  Both input_{keys, pointer};

 public:
  // Last, so that the scene goes before the store and the input it uses.
  cp::Engine engine;
};

// The game's own level scene of `level` from level files.
class LevelGame : public LevelFixture {
 public:
  LevelGame(int level, const LevelFiles& files, TempDir* sharedDir = nullptr, cp::ads::SimulationSettings ads = {1.0, 0.0}) {
    Play(level, files, sharedDir, ads);
  }
};

// The game's level 1 from one of the enemy fixture levels (tests/enemies/levels), with the shots'
// templates at hand.
class EnemyGame : public LevelFixture {
 public:
  explicit EnemyGame(const nlohmann::json& level) {
    Play(1, {{1, level.dump()}});
    content::RegisterEnemyTemplates(scene());
  }
  explicit EnemyGame(const char* fixture) : EnemyGame(EnemyFixture(fixture)) {}

  cp::Vec3 cannon() { return cannonPosition(); }
  // A shot of a kind ("Ball", "MoveDown" ...) at a world point, as a launcher creates it.
  cp::Object& Launch(const std::string& kind, const cp::Vec3& at) {
    return scene().Instantiate(content::ShotTemplate(kind), at, cp::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  // Live shots of one kind in the dump.
  int CountShots(const std::string& kind) {
    int n = 0;
    const nlohmann::json d = Dump();
    for (const auto& p : d["projectiles"]) n += p["kind"] == kind;
    return n;
  }
};

// The game's level 1 from one of the boss fixture levels (tests/bosses/levels), with a cannon that
// fires where it is told.
class BossGame : public LevelFixture {
 public:
  explicit BossGame(const nlohmann::json& level) { Play(1, {{1, level.dump()}}); }
  explicit BossGame(const char* fixture) : BossGame(BossFixture(fixture)) {}

  // Waits until the cannon holds a ball and may fire, then fires it at a world point.
  bool FireAt(const cp::Vec3& at) {
    const bool ready = RunUntil(
        [] {
          BallShooter* s = BallShooter::instance;
          return s && s->slots[0].sphere && s->canShoot && GameState::IsNormal();
        },
        5.0);
    if (ready) BallShooter::instance->Shoot(at);
    return ready;
  }
  // Runs until the fired ball has landed somewhere (or `maxSeconds` passed).
  bool Land(double maxSeconds = 2.0) {
    return RunUntil([this] { return Dump()["flying"].empty(); }, maxSeconds);
  }
};

// A level scene of the test's own: the chain on straight fixture paths, no cannon.
class ChainLevel : public LevelFixture {
 public:
  static constexpr int LEVEL = 7;
  explicit ChainLevel(std::uint64_t seed = 1) : LevelFixture(seed) { PrepareOwnLevel(); }
  void Build(Attacks attacks, std::vector<std::vector<cp::Vec3>> paths = {Straight(10.0f)}) {
    LevelFixture::Build(std::move(attacks), std::move(paths), OwnLevel{});
  }
  // The level controller once built (a reload builds a new one).
  MainController*& main = main_;
};

// A level scene of the test's own with its cannon: the waves on a straight path through the middle
// of the view, the cannon, the play-area volume and the score, and a pointer the test moves in
// world units.
class ShooterLevel : public LevelFixture {
 public:
  static constexpr int LEVEL = 8;
  // Balls enter at x = −12 and, easing down from their entry speed, come to the middle of the
  // view at the level's speed.
  static inline const std::vector<cp::Vec3> PATH = {{-14.0f, 0.0f, 0.0f}, {26.0f, 0.0f, 0.0f}};

  explicit ShooterLevel(std::uint64_t seed = 1) : LevelFixture(seed) { PrepareOwnLevel(); }

  void Build(Attacks attacks, std::vector<std::vector<cp::Vec3>> paths = {PATH}) {
    LevelFixture::Build(std::move(attacks), std::move(paths), OwnLevel{LEVEL, "ShooterLevel", "ShooterPaths", true});
  }

  // One listed wave at the level's speed of 0.5; `still`: the chain is held still once its head is
  // right of the middle of the view.
  void BuildWave(const std::string& balls, bool still = false, BallShooter::Type type = BallShooter::Type::Rotate) {
    Attacks a;
    a.speed = 0.5f;
    a.colorball = 6;
    a.shooterType = type;
    a.attacks = {Listed(balls)};
    Build(a);
    const std::size_t count = SphereController::SplitTokens(balls).size() + 1;
    const bool ready = RunUntil([&] {
      if (!main || main->sphereControllers.empty() || !BallShooter::instance) return false;
      SphereController& c = controller();
      if (!c.completeSpawning || c.spheres.size() != count || !BallShooter::instance->canShoot) return false;
      for (const Sphere* b : c.spheres)
        if (b->tweeningTo) return false;
      return c.spheres.front()->position().x > (still ? 1.0f : -1.5f);
    }, 30.0);
    ASSERT_TRUE(ready) << "the wave did not come in";
    if (still) controller().Stop(*controller().spheres.back());
  }

  Sphere& ball(int i) { return *controller().spheres.at(static_cast<std::size_t>(i)); }
  cp::Vec3 at(int i) { return ball(i).position(); }

  // Waits for both places to be full and no animation to run.
  bool WaitReady(double maxSeconds = 3.0) {
    return RunUntil([&] {
      BallShooter& s = shooter();
      return s.slots[0].sphere && s.slots[1].sphere && !s.isReplacing && !s.isExchanging && s.canShoot &&
             GameState::IsNormal();
    }, maxSeconds);
  }

  // Fires a ball of type `t` from `from` towards `towards`; returns the ball once it has left.
  Sphere* Fire(std::optional<T> t, const cp::Vec3& from, const cp::Vec3& towards) {
    if (!WaitReady()) return nullptr;
    shooter().cannonRoot().SetPosition(from);
    if (t) shooter().Hold(*t, std::nullopt);
    Sphere* loaded = shooter().slots[0].sphere.get();
    pointer.Down(towards);
    Step();
    pointer.Up();
    Step();
    return shooter().flyingBall.get() == loaded ? loaded : nullptr;
  }
  // Fires straight up from below a point.
  Sphere* FireUpAt(std::optional<T> t, const cp::Vec3& target, float below = 2.0f) {
    return Fire(t, target - cp::Vec3(0.0f, below, 0.0f), target);
  }

  // Waits until no ball flies or joins and no section rolls back.
  bool Settle(double maxSeconds = 5.0) {
    return RunUntil([&] { return GameState::IsNormal(); }, maxSeconds);
  }

  // The level controller and the cannon once built (a reload builds new ones).
  MainController*& main = main_;
  cp::Object*& cannon = cannon_;
};

// Balls in flight in the scene.
inline int FlyingCount(cp::Scene& s) {
  int n = 0;
  for (const Sphere* b : s.FindAll<Sphere>()) n += b->status == Sphere::Status::Flying ? 1 : 0;
  return n;
}

// A small object carrying a tag, with a trigger volume, at a point.
inline cp::Object& Tagged(cp::Scene& s, const std::string& tag, const cp::Vec3& at, float radius = 0.2f) {
  cp::Object& o = s.CreateObject(tag);
  o.SetTag(tag);
  o.SetPosition(at);
  cp::TriggerVolume::AddSphere(o, radius);
  return o;
}

}  // namespace testsupport
