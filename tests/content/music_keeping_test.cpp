// The music player keeps in memory only the track of the scene it is in and the one it plays: a
// scene's track is made as the scene starts, the track of the scene left is let go once it has
// faded out, and it is made again when a scene plays it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "content/AudioObjects.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"
#include "platform/scene/Engine.h"
#include "progress/CPlayerPrefs.h"
#include "shell/BaseController.h"
#include "shell/Music.h"
#include "util/GameSettings.h"

namespace {

constexpr std::size_t HOME = 1, MAIN2 = 3;

class MusicKeeping : public testing::Test {
 protected:
  void SetUp() override {
    const GameSettings settings = LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets"));
    CPlayerPrefs::UseSettings(settings.prefs);
    std::string error;
    store = cp::Preferences::Open(dir / "prefs.sqlite3", error);
    ASSERT_TRUE(store) << error;
    cp::audio::SetBackend(std::make_unique<cp::RecordingBackend>(nullptr));
    engine.OnFrameEnd([](cp::Engine&) { cp::audio::Backend().Advance(cp::FRAME_SECONDS); });
    AddScene(0, "Home", Music::Type::Home);
    AddScene(1, "Level", Music::Type::Main2);
    engine.scene().LoadSceneNow(0);
    content::EnsureAudio(engine.scene());
    ASSERT_NE(Music::instance, nullptr);
    // Short tracks that count their makes stand in for the real ones.
    for (std::size_t t = 1; t < Music::instance->musicClips.size(); ++t) {
      Music::instance->musicClips[t] = cp::AudioClip::Deferred("track", 0.5, [this, t] {
        ++makes[t];
        return cp::AudioClip::Samples(static_cast<std::size_t>(0.5 * cp::AudioClip::SAMPLE_RATE) * 2, static_cast<std::int16_t>(100 * t));
      });
    }
  }
  void TearDown() override { cp::audio::SetBackend(nullptr); }

  void AddScene(int index, const char* name, Music::Type music) {
    engine.scene().RegisterScene(index, name, [music](cp::Scene& s) {
      auto& controller = s.CreateObject("Controller").Add<BaseController>();
      controller.music = music;
    });
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }
  const cp::ClipRef& Track(std::size_t t) const { return Music::instance->musicClips[t]; }
  // Waits (at most a few seconds) for a make started in the background.
  static bool Made(const cp::ClipRef& clip) {
    for (int i = 0; i < 500 && !clip->ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return clip->ready();
  }

  TempDir dir;
  std::unique_ptr<cp::Preferences> store;
  int makes[5] = {};
  cp::Engine engine;
};

TEST_F(MusicKeeping, OnlyTheScenesTrackAndThePlayingOneStayMade) {
  engine.Step();
  EXPECT_TRUE(Made(Track(HOME)));  // made as the scene starts, before its fade has run out
  Steps(60);
  EXPECT_EQ(Music::instance->currentType, Music::Type::Home);
  EXPECT_EQ(makes[HOME], 1);
  EXPECT_EQ(makes[2] + makes[MAIN2] + makes[4], 0);

  engine.scene().LoadScene(1);
  Steps(2);
  EXPECT_TRUE(Made(Track(MAIN2)));
  EXPECT_NE(Track(HOME)->Resident(), nullptr);  // still fading out
  Steps(60);
  EXPECT_EQ(Music::instance->currentType, Music::Type::Main2);
  EXPECT_TRUE(Music::instance->isPlaying());
  EXPECT_EQ(Track(HOME)->Resident(), nullptr);
  EXPECT_NE(Track(MAIN2)->Resident(), nullptr);

  // Back home, the home track is made again (the same samples) and the level's is let go.
  engine.scene().LoadScene(0);
  Steps(2);
  EXPECT_TRUE(Made(Track(HOME)));
  Steps(60);
  EXPECT_EQ(makes[HOME], 2);
  EXPECT_EQ(Music::instance->currentType, Music::Type::Home);
  EXPECT_EQ(Track(HOME)->samples().front(), 100);
  EXPECT_EQ(Track(MAIN2)->Resident(), nullptr);
  EXPECT_EQ(makes[MAIN2], 1);
}

// Nothing is made for a run that plays no sound.
TEST_F(MusicKeeping, ASilentRunMakesNoTrack) {
  cp::audio::SetBackend(nullptr);
  Steps(60);
  engine.scene().LoadScene(1);
  Steps(60);
  EXPECT_EQ(makes[HOME] + makes[MAIN2], 0);
}

}  // namespace
