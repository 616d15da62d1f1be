// Music and sound effects on the real engine: the change of track with its fade, the two switches
// and their persistence, and what the player actually hears (a recorder mixes the output).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "support/LevelFixture.h"
#include "content/AudioObjects.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/TempDir.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Controls.h"
#include "progress/CPlayerPrefs.h"
#include "shell/ButtonMusicToggle.h"
#include "shell/ButtonSoundToggle.h"
#include "shell/Music.h"
#include "shell/ShellAudio.h"
#include "shell/Sound.h"
#include "util/GameSettings.h"

namespace {

// A steady tone of `seconds`, loud enough to find in the mix (8000 at full volume, once on the
// master bus).
cp::ClipRef Tone(const std::string& name, double seconds,
                 std::int16_t level = static_cast<std::int16_t>(8000 / cp::audio::MASTER_GAIN)) {
  cp::AudioClip::Samples s(static_cast<std::size_t>(seconds * cp::AudioClip::SAMPLE_RATE) * 2, level);
  return cp::AudioClip::FromSamples(name, std::move(s));
}

class Audio : public testing::Test {
 protected:
  void SetUp() override {
    const GameSettings settings = LoadGameSettings(GameSettingsPath(CHAINPOP_SOURCE_DIR "/assets"));
    CPlayerPrefs::UseSettings(settings.prefs);
    OpenStore();
    auto recorder = std::make_unique<cp::RecordingBackend>(nullptr);
    recorder_ = recorder.get();
    cp::audio::SetBackend(std::move(recorder));
    engine.OnFrameEnd([](cp::Engine&) { cp::audio::Backend().Advance(cp::FRAME_SECONDS); });
    engine.Step();
  }
  void TearDown() override {
    for (auto* o : {musicObject, soundObject})
      if (o) engine.scene().Destroy(*o);
    engine.Step();
    cp::audio::SetBackend(nullptr);
  }

  void OpenStore() {
    std::string error;
    store = cp::Preferences::Open(dir / "prefs.sqlite3", error);
    ASSERT_TRUE(store) << error;
  }

  // The persistent players as the content makes them, with short test clips.
  void MakePlayers() {
    musicObject = &engine.scene().CreateObject("Music");
    musicObject->DontDestroyOnLoad();
    auto& source = musicObject->Add<cp::AudioSource>();
    source.loop = true;
    music = &musicObject->Add<Music>();
    music->musicClips = {nullptr, Tone("home", 1.0), Tone("main1", 1.0), Tone("main2", 1.0), Tone("main3", 1.0)};
    soundObject = &engine.scene().CreateObject("Sound");
    soundObject->DontDestroyOnLoad();
    sound = &soundObject->Add<Sound>();
    sound->buttonClips = {Tone("click", 0.05)};
    sound->otherClips.assign(Sound::OTHERS_COUNT, Tone("effect", 0.1));
    engine.Step();
  }

  void Run(double seconds) { engine.RunUntil(engine.clock().Time() + seconds); }
  // The loudest sample mixed during the last `seconds`.
  int PeakOfLast(double seconds) const {
    const auto& out = recorder_->recorded();
    const auto n = std::min(out.size(), static_cast<std::size_t>(seconds * cp::AudioClip::SAMPLE_RATE) * 2);
    int peak = 0;
    for (auto it = out.end() - static_cast<std::ptrdiff_t>(n); it != out.end(); ++it) peak = std::max(peak, std::abs(*it));
    return peak;
  }
  const char* Track() const { return audioSourcePlaying() ? music->audioSource->clip->name().c_str() : "(stopped)"; }
  bool audioSourcePlaying() const { return music->audioSource->isPlaying() && music->audioSource->clip; }

  TempDir dir;
  std::unique_ptr<cp::Preferences> store;
  cp::Engine engine;
  cp::RecordingBackend* recorder_ = nullptr;
  cp::Object* musicObject = nullptr;
  cp::Object* soundObject = nullptr;
  Music* music = nullptr;
  Sound* sound = nullptr;
};

TEST_F(Audio, AFreshInstallHasMusicAndEffectsOn) {
  EXPECT_TRUE(Music::IsEnabled());
  EXPECT_TRUE(Sound::IsEnabled());
  MakePlayers();
  EXPECT_FALSE(sound->audioSource->mute());
}

TEST_F(Audio, PlayNoneDoesNothing) {
  MakePlayers();
  music->Play(Music::Type::None);
  Run(1.0);
  EXPECT_EQ(music->currentType, Music::Type::None);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(PeakOfLast(1.0), 0);
}

TEST_F(Audio, ATrackStartsAfterTheFadeAndPlayingItAgainLeavesItAlone) {
  MakePlayers();
  music->Play(Music::Type::Home);
  // Five steps of 0.2 every 0.1 s: still silent at 0.45 s, playing at full volume after 0.5 s.
  Run(0.45);
  EXPECT_FALSE(music->isPlaying());
  Run(0.1);
  ASSERT_TRUE(music->isPlaying());
  EXPECT_STREQ(Track(), "home");
  EXPECT_EQ(music->currentType, Music::Type::Home);
  EXPECT_FLOAT_EQ(music->audioSource->volume(), 1.0f);

  // Home while Home plays: no fade, no restart.
  music->Play(Music::Type::Home);
  Run(0.05);
  EXPECT_FLOAT_EQ(music->audioSource->volume(), 1.0f);
  EXPECT_GT(PeakOfLast(0.05), 7000);

  // Home after the source stopped: restarted through the fade.
  music->Stop();
  music->Play(Music::Type::Home);
  Run(0.6);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_STREQ(Track(), "home");
}

TEST_F(Audio, AChangeOfTrackFadesTheOldOneOut) {
  MakePlayers();
  music->Play(Music::Type::Home);
  Run(0.6);
  music->Play(Music::Type::Main2);
  Run(0.25);
  EXPECT_STREQ(Track(), "home");
  EXPECT_LT(music->audioSource->volume(), 0.5f);
  EXPECT_LT(PeakOfLast(0.02), 4000);  // heard, but quieter
  Run(0.35);
  EXPECT_STREQ(Track(), "main2");
  EXPECT_EQ(music->currentType, Music::Type::Main2);
  EXPECT_GT(PeakOfLast(0.02), 7000);
}

TEST_F(Audio, MusicOffStopsAtOnceKeepsTheTrackAndOnRestartsIt) {
  MakePlayers();
  music->Play(Music::Type::Main1);
  Run(0.6);
  music->SetEnabled(false, true);
  EXPECT_FALSE(music->isPlaying());
  // A scene asking for another track while music is off changes nothing.
  music->Play(Music::Type::Home);
  Run(0.6);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(music->currentType, Music::Type::Main1);
  EXPECT_EQ(PeakOfLast(0.5), 0);

  music->SetEnabled(true, true);
  Run(0.6);
  EXPECT_STREQ(Track(), "main1");
}

TEST_F(Audio, EffectsOffSilencesEffectsAndClicksButTheSwitchStillWorks) {
  MakePlayers();
  sound->Play(Sound::Others::Hit, 0.5f);
  Run(0.05);
  EXPECT_GT(PeakOfLast(0.05), 3000);
  EXPECT_FLOAT_EQ(sound->audioSource->volume(), 0.5f);

  // A one-shot still sounding goes quiet too.
  sound->Play(Sound::Others::Hit, 0.5f);
  sound->SetEnabled(false);
  Run(0.05);
  sound->Play(Sound::Others::Explosion, 0.5f);
  cp::Object& buttonObject = engine.scene().CreateObject("AnyButton");
  auto& button = buttonObject.Add<cp::ui::Button>();
  EXPECT_TRUE(button.Click());
  Run(0.05);
  // Silent from the mute on, once the master bus's look-ahead has let out what came before it.
  EXPECT_EQ(PeakOfLast(0.1 - static_cast<double>(cp::Limiter::LOOK_AHEAD) / cp::AudioClip::SAMPLE_RATE), 0);
  EXPECT_EQ(sound->playCount(Sound::Others::Explosion), 1);
  EXPECT_EQ(sound->buttonCount(), 1);  // the click went through the shared button behaviour

  sound->SetEnabled(true);
  EXPECT_TRUE(button.Click());
  Run(0.03);
  EXPECT_GT(PeakOfLast(0.03), 3000);
}

TEST_F(Audio, TheSwitchesSurviveARestart) {
  MakePlayers();
  sound->SetEnabled(false);
  music->SetEnabled(false, true);
  ASSERT_TRUE(CPlayerPrefs::Save());
  store.reset();
  engine.scene().Destroy(*musicObject);
  engine.scene().Destroy(*soundObject);
  musicObject = soundObject = nullptr;
  engine.Step();

  OpenStore();
  MakePlayers();
  EXPECT_FALSE(Music::IsEnabled());
  EXPECT_FALSE(Sound::IsEnabled());
  EXPECT_TRUE(sound->audioSource->mute());
  music->Play(Music::Type::Home);
  Run(0.6);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(music->currentType, Music::Type::None);  // nothing started this run
}

TEST_F(Audio, ToggleButtonsShowAndFlipTheSwitches) {
  MakePlayers();
  music->Play(Music::Type::Home);
  Run(0.6);
  sound->SetEnabled(false);

  cp::Object& m = engine.scene().CreateObject("ButtonMusic");
  auto& musicButton = m.Add<cp::ui::Button>();
  auto& musicToggle = m.Add<ButtonMusicToggle>();
  cp::Object& s = engine.scene().CreateObject("ButtonSound");
  auto& soundButton = s.Add<cp::ui::Button>();
  auto& soundToggle = s.Add<ButtonSoundToggle>();
  engine.Step();
  EXPECT_TRUE(musicToggle.IsOn());
  EXPECT_FALSE(soundToggle.IsOn());

  const int clicks = sound->buttonCount();
  musicButton.Click();
  EXPECT_FALSE(musicToggle.IsOn());
  EXPECT_FALSE(Music::IsEnabled());
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(sound->buttonCount(), clicks + 2);  // the shared click and the toggle's own

  soundButton.Click();
  EXPECT_TRUE(soundToggle.IsOn());
  EXPECT_TRUE(Sound::IsEnabled());
  EXPECT_FALSE(sound->audioSource->mute());
}

TEST(AudioContent, ThePlayersGetEveryEffectAndTrack) {
  cp::Engine engine;
  engine.Step();
  content::EnsureAudio(engine.scene());
  ASSERT_NE(Sound::instance, nullptr);
  ASSERT_NE(Music::instance, nullptr);
  ASSERT_EQ(Sound::instance->otherClips.size(), Sound::OTHERS_COUNT);
  for (std::size_t i = 0; i < Sound::OTHERS_COUNT; ++i)
    EXPECT_TRUE(Sound::instance->otherClips[i]) << Sound::Name(static_cast<Sound::Others>(i));
  ASSERT_EQ(Music::instance->musicClips.size(), 5u);
  for (std::size_t t = 1; t < 5; ++t) EXPECT_TRUE(Music::instance->musicClips[t]);
  EXPECT_TRUE(Music::instance->audioSource->loop);
  // A second scene start finds them and makes no copies.
  Sound* first = Sound::instance;
  content::EnsureAudio(engine.scene());
  EXPECT_EQ(Sound::instance, first);
}

}  // namespace

// The pause dialog's switches on the real level scene: they apply when the dialog is left.
namespace {

using testsupport::LevelGame;

// A level sounds from its start: its scene starts a level track, and the pick a second in keeps
// it rather than fading it out into another.
TEST(LevelMusic, TheLevelsTrackStartsWithTheLevelAndPlaysOn) {
  LevelGame g{2, {{2, testsupport::LevelJson(2, {"1 2 3 1 2 3 1 2 3"}, 10000, 0.2f, {60.0f})}}};
  g.RunFor(0.6);  // the change of track's fade of the silent source
  ASSERT_NE(Music::instance, nullptr);
  EXPECT_TRUE(Music::instance->isPlaying());
  EXPECT_EQ(Music::instance->currentType, shell_audio::LevelTrack(2));
  g.RunFor(1.5);
  EXPECT_EQ(Music::instance->currentType, shell_audio::LevelTrack(2));
  EXPECT_FLOAT_EQ(Music::instance->audioSource->volume(), 1.0f);
}

TEST(PauseDialogAudio, MusicSwitchedOffStopsOnContinueAndComesBackAfterASilentFadeOnMenu) {
  LevelGame g{1, {{1, testsupport::LevelJson(1, {"1 2 3 1 2 3 1 2 3"}, 10000, 0.2f, {60.0f})}}};
  g.RunFor(1.7);  // the level's track starts a second in, after the half-second fade
  ASSERT_NE(Music::instance, nullptr);
  ASSERT_TRUE(Music::instance->isPlaying());

  ASSERT_TRUE(g.Click("PauseButton"));
  g.RunFor(0.5);
  ASSERT_TRUE(g.Click("PauseMusic"));
  ASSERT_TRUE(g.Click("PauseSound"));
  EXPECT_TRUE(Music::instance->isPlaying());  // not before the dialog is left
  ASSERT_TRUE(g.Click("PauseContinue"));
  EXPECT_FALSE(Music::instance->isPlaying());
  EXPECT_TRUE(Sound::instance->audioSource->mute());

  g.RunFor(0.5);
  ASSERT_TRUE(g.Click("PauseButton"));
  g.RunFor(0.5);
  ASSERT_TRUE(g.Click("PauseMusic"));
  ASSERT_TRUE(g.Click("PauseMenu"));
  g.RunFor(0.3);
  EXPECT_FALSE(Music::instance->isPlaying());
  // The map comes after the fade and plays the home track.
  g.RunFor(1.0);
  EXPECT_EQ(g.scene().sceneIndex(), content::MAP_SCENE);
  EXPECT_TRUE(Music::instance->isPlaying());
  EXPECT_EQ(Music::instance->currentType, Music::Type::Home);
}

}  // namespace
