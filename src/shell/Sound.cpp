#include "shell/Sound.h"

#include "platform/core/Log.h"

Sound* Sound::instance = nullptr;

namespace {

constexpr const char* OTHERS_NAMES[Sound::OTHERS_COUNT] = {
    "Shoot",     "Hit",         "Explosion",  "Match",   "FireBall",          "MoveBack",
    "Pause",     "Win",         "Fail",       "ChangeColor", "Ganchet",       "Trungboss",
    "Trungcannon", "cannonxuathien", "trungboss2", "boss2xuathien", "trungbossbienhinh",
    "bossbienhinhban", "chapbanh", "bosstrum", "c1", "c2", "c3", "c4", "c5", "booter",
    "bossdie",   "banhra",      "trungcannon", "timer",  "Bomtime",           "booster",
};

}  // namespace

void Sound::Play(Others effect, float volume) {
  const auto i = static_cast<std::size_t>(effect);
  if (i >= OTHERS_COUNT) return;
  ++counts_[i];
  lastVolume_ = volume;
  cp::log::Info("sound {} at {}", OTHERS_NAMES[i], volume);
}

const char* Sound::Name(Others effect) {
  const auto i = static_cast<std::size_t>(effect);
  return i < OTHERS_COUNT ? OTHERS_NAMES[i] : "";
}
