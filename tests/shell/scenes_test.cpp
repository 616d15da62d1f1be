// The game's scenes on the real engine: the persistent object across scene changes, the fade
// through black, the home scene's back key and quit dialog, the scene entry counts and flushes,
// and the level's pause when the app comes back from the background.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/LevelFixture.h"
#include "content/Content.h"
#include "platform/input/Input.h"
#include "shell/BaseController.h"
#include "shell/DonotDestroyOnLoad.h"
#include "shell/HomeController.h"
#include "shell/Music.h"
#include "shell/ScreenFader.h"
#include "shell/Sound.h"
#include "util/CUtils.h"

namespace {

using testsupport::LevelJson;
using Names = std::vector<std::string>;

// Keys and one finger, fed at the next frame.
class Fingers : public cp::InputSource {
 public:
  void Press(cp::Key k) { keys_.push_back(k); }
  // A tap at a point of the canvas (virtual pixels, y up): down this frame, up the next.
  void Tap(cp::Vec2 canvasPoint) { tap_ = canvasPoint; }
  void Sample(cp::Input& input, const cp::Scene&) override {
    for (cp::Key k : keys_) input.KeyDown(k);
    keys_.clear();
    if (up_) {
      input.PointerUp();
      up_ = false;
    }
    if (tap_) {
      const float k = static_cast<float>(input.screenWidth()) / 720.0f;
      input.PointerDown({tap_->x * k, static_cast<float>(input.screenHeight()) - tap_->y * k});
      tap_.reset();
      up_ = true;
    }
  }

 private:
  std::vector<cp::Key> keys_;
  std::optional<cp::Vec2> tap_;
  bool up_ = false;
};

// The game as the executable starts it without --level: on the home scene, with a level file for
// the level scene and a preference store in a temporary folder.
class Game : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir / "Level_1.json") << LevelJson(1, {"1 2 3 1 2 3 1 2 3"}, 10000, 0.2f, {60.0f});
    CPlayerPrefs::UseSettings(LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets")).prefs);
    std::string error;
    store = cp::Preferences::Open(dir / "prefs.sqlite3", error);
    ASSERT_TRUE(store) << error;
    testsupport::StartRun();
    engine.SetInputSource(&input);
    content::ContentOptions options;
    options.assetsDir = CHAINPOP_SOURCE_DIR "/assets";
    options.levelsDir = options.dataDir = dir.path();
    options.headless = true;
    content::RegisterScenes(engine.scene(), options);
    engine.scene().LoadSceneNow(content::StartScene(options));
    engine.Step();
  }

  cp::Scene& scene() { return engine.scene(); }
  double now() { return engine.clock().Time(); }
  void RunFor(double seconds) { engine.RunUntil(now() + seconds); }
  bool Click(const std::string& name) {
    const bool ok = cp::ui::ClickNamed(scene(), name);
    engine.Step();
    return ok;
  }
  void Back() {
    input.Press(cp::Key::Escape);
    engine.Step();
  }
  Names open() { return DialogController::instance ? DialogController::instance->OpenDialogNames() : Names{}; }
  int EnterCount(const std::string& sceneName) { return CPlayerPrefs::GetInt(BaseController::ENTER_KEY_PREFIX + sceneName, 0); }
  // Every live object that carries a persistent-object marker.
  int PersistentObjects() {
    int n = 0;
    for (auto& o : scene().objects())
      if (!o->destroyed() && o->Get<DonotDestroyOnLoad>()) ++n;
    return n;
  }
  // The centre of a named interface element, in canvas pixels.
  cp::Vec2 CentreOf(const std::string& name) {
    cp::Object* o = scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->Get<cp::ui::RectTransform>()->Rect().center() : cp::Vec2(0.0f);
  }

  TempDir dir;
  std::unique_ptr<cp::Preferences> store;
  Fingers input;
  cp::Engine engine;
};

TEST_F(Game, StartsOnHomeWithOnePersistentObjectThatOutlivesEverySceneChange) {
  ASSERT_EQ(scene().sceneIndex(), content::HOME_SCENE);
  ASSERT_NE(HomeController::instance, nullptr);
  DonotDestroyOnLoad* persistent = DonotDestroyOnLoad::instance;
  ASSERT_NE(persistent, nullptr);
  Music* music = Music::instance;
  ASSERT_NE(music, nullptr);
  RunFor(0.7);  // the home track starts after the fade of the silent source
  ASSERT_TRUE(music->isPlaying());
  EXPECT_EQ(music->currentType, Music::Type::Home);

  for (int index : {content::LEVEL_SCENE, content::HOME_SCENE, content::HOME_SCENE}) {
    scene().LoadSceneNow(index);
    engine.Step();
    EXPECT_EQ(DonotDestroyOnLoad::instance, persistent);
    EXPECT_EQ(PersistentObjects(), 1) << index;
    EXPECT_EQ(Music::instance, music);
    EXPECT_TRUE(music->isPlaying()) << "the track runs on across the change";
  }

  // A copy made by hand destroys itself and takes over nothing.
  scene().Instantiate(BaseController::PERSISTENT_TEMPLATE);
  engine.Step();
  EXPECT_EQ(PersistentObjects(), 1);
  EXPECT_EQ(DonotDestroyOnLoad::instance, persistent);
  EXPECT_EQ(Music::instance, music);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(Game, PlayFadesOutBlockingTouchesLoadsOnceAndFadesInAfterTheLoad) {
  ScreenFader* fader = ScreenFader::instance;
  ASSERT_NE(fader, nullptr);
  EXPECT_FALSE(fader->visible());
  const std::uint64_t loads = scene().sceneLoads();
  const cp::Vec2 rate = CentreOf("HomeRate");

  ASSERT_TRUE(Click("HomePlay"));
  const double pressed = now();
  EXPECT_TRUE(fader->blocking());
  // Until the fade is over the home scene stays, and a finger reaches nothing under the fader.
  input.Tap(rate);
  engine.Step();
  engine.Step();
  EXPECT_FALSE(CPlayerPrefs::GetBool("rate_game", false));
  EXPECT_EQ(cp::ui::RaycastAt(scene(), scene().input().pointerPosition()), fader->image->Get<cp::ui::Graphic>());
  ASSERT_TRUE(Click("HomePlay"));  // a second press while the change runs changes nothing
  Back();                          // nor does the back key
  EXPECT_TRUE(open().empty());
  engine.RunUntil([&] { return scene().sceneLoads() != loads; }, 1.0);
  EXPECT_NEAR(now() - pressed, ScreenFader::DURATION, 1.5 / 60.0);
  EXPECT_EQ(scene().sceneIndex(), content::MAP_SCENE);

  // After the load it brightens again and the touches come back.
  engine.Step();
  EXPECT_TRUE(fader->blocking());
  RunFor(ScreenFader::DURATION + 0.05);
  EXPECT_FALSE(fader->visible());
  EXPECT_FALSE(fader->blocking());
  EXPECT_EQ(scene().sceneLoads(), loads + 1);

  // Without the fader a change happens at the end of the frame and shows nothing.
  CUtils::LoadScene(scene(), content::HOME_SCENE);
  engine.Step();
  EXPECT_EQ(scene().sceneIndex(), content::HOME_SCENE);
  EXPECT_FALSE(fader->visible());

  // A scene that is not there is refused before the screen goes dark.
  for (bool viaFader : {false, true}) {
    if (viaFader) fader->GotoScene(42);
    else CUtils::LoadScene(scene(), 42, true);
    RunFor(0.5);
    EXPECT_FALSE(fader->visible()) << viaFader;
    EXPECT_EQ(scene().sceneIndex(), content::HOME_SCENE);
  }
}

TEST_F(Game, BackKeyOnHomeAsksToQuitOnlyWhenNoDialogIsOpen) {
  // A dialog that is up takes the key: it closes, and no quit dialog comes.
  DialogController::instance->ShowOkDialog("", "A note", nullptr);
  RunFor(0.4);
  Back();
  RunFor(0.4);
  EXPECT_TRUE(open().empty());

  Back();
  EXPECT_EQ(open(), Names{"QuitGame"});
  RunFor(0.4);
  // The quit dialog's own back key closes it; Stay does the same.
  Back();
  RunFor(0.4);
  EXPECT_TRUE(open().empty());
  Back();
  RunFor(0.4);
  ASSERT_TRUE(Click("QuitNo"));
  RunFor(0.4);
  EXPECT_TRUE(open().empty());
  EXPECT_FALSE(scene().quitRequested());

  // Quit ends the run with everything saved.
  CPlayerPrefs::SetInt("unsaved_before_quit", 7);
  Back();
  RunFor(0.4);
  ASSERT_TRUE(Click("QuitYes"));
  EXPECT_TRUE(scene().quitRequested());
  EXPECT_FALSE(store->HasPendingChanges());
}

TEST_F(Game, EveryEntryIsCountedPerSceneAndFlushedAtTheFirstFrame) {
  EXPECT_EQ(HomeController::instance->numofEnterScene, 1);
  EXPECT_FALSE(store->HasPendingChanges()) << "the first frame flushes the preferences";
  for (int index : {content::LEVEL_SCENE, content::LEVEL_SCENE, content::HOME_SCENE}) {
    scene().LoadSceneNow(index);
    engine.Step();
  }
  EXPECT_EQ(MainController::instance, nullptr);
  EXPECT_EQ(EnterCount("Home"), 2);
  EXPECT_EQ(EnterCount("Level"), 2);  // a reload is an entry too
  EXPECT_EQ(HomeController::instance->numofEnterScene, 2);

  EXPECT_FALSE(store->HasPendingChanges());
}

TEST_F(Game, GoingToTheBackgroundFlushesThePreferences) {
  CPlayerPrefs::SetInt("written_in_play", 3);
  ASSERT_TRUE(store->HasPendingChanges());
  scene().NotifyApplicationPause(true);
  EXPECT_FALSE(store->HasPendingChanges());
  CPlayerPrefs::SetInt("written_in_play", 4);
  scene().NotifyApplicationPause(false);
  EXPECT_FALSE(store->HasPendingChanges());
  EXPECT_TRUE(open().empty()) << "home opens nothing on return";
}

TEST_F(Game, EveryHomeButtonIsWholeOnScreenAndClearOfTheOthersOnEveryShape) {
  const struct {
    int w, h;
  } screens[] = {{720, 1280}, {1080, 2340}, {1080, 2160}, {1536, 2048}, {480, 800}};
  // The buttons, then the title's words (its glow may lie under a button).
  const char* names[] = {"HomePlay",  "HomeRate",     "HomeMoreGames",   "HomePrivacy", "HomeMusic",
                         "HomeSound", "HomeTitleTop", "HomeTitleBottom", "HomeTagline"};
  const std::size_t buttons = 6;
  for (const auto& screen : screens) {
    engine.input().SetScreenSize(screen.w, screen.h);
    scene().LoadSceneNow(content::HOME_SCENE);
    engine.Step();
    engine.Step();  // the tall-screen places are taken before the first frame
    const cp::ui::RectF area = scene().Find("HomeCanvas")->Get<cp::ui::Canvas>()->rect();
    std::vector<cp::ui::RectF> seen;
    for (const char* name : names) {
      const cp::ui::RectF r = scene().Find(name)->Get<cp::ui::RectTransform>()->Rect();
      const std::string where = std::string(name) + " on " + std::to_string(screen.w) + "x" + std::to_string(screen.h);
      EXPECT_TRUE(area.Contains({r.x, r.y}) && area.Contains({r.x + r.w, r.y + r.h})) << where;
      for (const cp::ui::RectF& o : seen)
        EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h) << where << " overlaps";
      if (seen.size() < buttons) seen.push_back(r);
    }
  }
}

// The level scene, back from the background: the pause dialog waits, unless a dialog is up or
// the level is over.
TEST(LevelBackground, ReturningDuringPlayOpensThePauseDialog) {
  testsupport::LevelGame g{1, {{1, LevelJson(1, {"1 2 3 1 2 3 1 2 3"}, 10000, 0.2f, {60.0f})}}};
  g.RunFor(0.5);
  g.scene().NotifyApplicationPause(true);
  EXPECT_TRUE(g.open().empty()) << "nothing opens while away";
  EXPECT_FALSE(g.store->HasPendingChanges());
  g.scene().NotifyApplicationPause(false);
  EXPECT_EQ(g.open(), Names{"Pause"});
  g.RunFor(0.6);
  EXPECT_TRUE(GameState::pauseGame);

  // Away and back with the pause dialog up: it stays, alone.
  g.scene().NotifyApplicationPause(true);
  g.scene().NotifyApplicationPause(false);
  EXPECT_EQ(g.open(), Names{"Pause"});
  ASSERT_TRUE(g.Click("PauseContinue"));
  g.RunFor(0.5);
  EXPECT_FALSE(GameState::pauseGame);

  // A finished level keeps its completion dialog.
  g.main().OnComplete();
  g.RunFor(0.5);
  g.scene().NotifyApplicationPause(true);
  g.scene().NotifyApplicationPause(false);
  EXPECT_EQ(g.open(), Names{"Complete"});
}

}  // namespace
