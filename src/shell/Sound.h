#pragma once
// Short sound effects and button clicks, all on one audio source of the persistent object. Every
// gameplay effect is named by a member of Sound::Others and played at volume 0.5. The player's
// switch "sound_enabled" mutes the source, which silences effects and clicks alike, including
// one-shots already sounding.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"

namespace cp {
class AudioSource;
}

class Sound : public cp::Behaviour {
 public:
  enum class Button { Default = 0 };

  enum class Others {
    Shoot = 0,
    Hit = 1,
    Explosion = 2,
    Match = 3,
    FireBall = 4,
    MoveBack = 5,
    Pause = 6,
    Win = 7,
    Fail = 8,
    ChangeColor = 9,
    Ganchet = 10,
    Trungboss = 11,
    Trungcannon = 12,
    cannonxuathien = 13,
    trungboss2 = 14,
    boss2xuathien = 15,
    trungbossbienhinh = 16,
    bossbienhinhban = 17,
    chapbanh = 18,
    bosstrum = 19,
    c1 = 20,
    c2 = 21,
    c3 = 22,
    c4 = 23,
    c5 = 24,
    booter = 25,
    bossdie = 26,
    banhra = 27,
    trungcannon = 28,
    timer = 29,
    Bomtime = 30,
    booster = 31,
  };
  static constexpr std::size_t OTHERS_COUNT = 32;
  static constexpr const char* PREF_KEY = "sound_enabled";

  static Sound* instance;

  // The source every effect and click plays on (found on the object, or added at creation).
  cp::AudioSource* audioSource = nullptr;
  // Indexed by Button and by Others; an empty slot plays nothing.
  std::vector<cp::ClipRef> buttonClips;
  std::vector<cp::ClipRef> otherClips;

  // A scene torn down with the engine runs no OnDestroy: forget the instance here too.
  ~Sound() override;
  void Awake() override;
  void Start() override;
  // Puts the click back on every button if a scene took the hook away.
  void Update() override;
  void OnDestroy() override;

  // The player's switch (on when never set).
  static bool IsEnabled();
  static bool IsMuted() { return !IsEnabled(); }
  // Stores the switch and saves it at once, like the music's.
  static void StoreEnabled(bool enabled);
  // Stores the switch and mutes or unmutes the source.
  void SetEnabled(bool enabled);

  // Sets the source's volume, then plays the effect once on it. The switch is not tested here:
  // a muted source is silent.
  void Play(Others effect, float volume);
  // Plays a click once at the source's current volume.
  void PlayButton(Button type = Button::Default);

  // How often each effect and the clicks were asked for (the headless runner and tests read it).
  int playCount(Others effect) const { return counts_[static_cast<std::size_t>(effect)]; }
  int buttonCount() const { return buttonCount_; }
  float lastVolume() const { return lastVolume_; }

  static const char* Name(Others effect);

 private:
  std::array<int, OTHERS_COUNT> counts_{};
  int buttonCount_ = 0;
  float lastVolume_ = 0.0f;
};
