#pragma once
// Short sound effects. Every gameplay effect is named by a member of Sound::Others. Until the audio
// back end is wired in, an effect is only logged and counted.
#include <array>
#include <cstddef>

#include "platform/scene/Behaviour.h"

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

  static Sound* instance;

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  // Plays one effect once at the given volume.
  void Play(Others effect, float volume);

  // How often each effect was asked for (the headless runner and tests read it).
  int playCount(Others effect) const { return counts_[static_cast<std::size_t>(effect)]; }
  float lastVolume() const { return lastVolume_; }

  static const char* Name(Others effect);

 private:
  std::array<int, OTHERS_COUNT> counts_{};
  float lastVolume_ = 0.0f;
};
