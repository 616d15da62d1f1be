/*
 * Plays one-shot effects and clicks through a single AudioSource and counts the requests. Awake
 * finds or adds the source and installs the global click hook, Start applies the stored mute, and
 * Update restores the hook if it has been cleared. Effects and clicks share the source's volume,
 * so a Play call also sets the level of later clicks. Requests are counted before the source or
 * clip is looked up, so the counters rise even when nothing is heard.
 */
#include "shell/Sound.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Controls.h"
#include "progress/CPlayerPrefs.h"

Sound* Sound::instance = nullptr;

namespace {

// Every interface button clicks before its own action.
void InstallClick() {
  // The hook is shared by all buttons, so it looks up the current instance at each click instead
  // of capturing one.
  cp::ui::Button::beforeAnyClick = [](cp::ui::Button&) {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
  };
}

// Indexed by the number of a Sound::Others member, so the order here must follow the enum.
constexpr const char* OTHERS_NAMES[Sound::OTHERS_COUNT] = {
    "Shoot",     "Hit",         "Explosion",  "Match",   "FireBall",          "MoveBack",
    "Pause",     "Win",         "Fail",       "ChangeColor", "Ganchet",       "Trungboss",
    "Trungcannon", "cannonxuathien", "trungboss2", "boss2xuathien", "trungbossbienhinh",
    "bossbienhinhban", "chapbanh", "bosstrum", "c1", "c2", "c3", "c4", "c5", "booter",
    "bossdie",   "banhra",      "trungcannon", "timer",  "Bomtime",           "booster",
};

// Gives null for an index past the list or an empty slot; otherwise the pointer refers into the
// caller's vector.
template <typename E>
const cp::ClipRef* Slot(const std::vector<cp::ClipRef>& clips, E index) {
  const auto i = static_cast<std::size_t>(index);
  return i < clips.size() && clips[i] ? &clips[i] : nullptr;
}

}  // namespace

Sound::~Sound() {
  // Only the registered player removes the hook; a leftover one would take it from its successor.
  if (instance != this) return;
  instance = nullptr;
  cp::ui::Button::beforeAnyClick = nullptr;
}

void Sound::Awake() {
  instance = this;
  audioSource = object().Get<cp::AudioSource>();
  if (!audioSource) audioSource = &object().Add<cp::AudioSource>();
  InstallClick();
  scene().debug().AddDumpSection("soundEnabled", [](nlohmann::json& dump) { dump["soundEnabled"] = IsEnabled(); },
                                 &object());
}

void Sound::Start() {
  if (audioSource) audioSource->SetMute(!IsEnabled());
}

void Sound::Update() {
  if (instance == this && !cp::ui::Button::beforeAnyClick) InstallClick();
}

void Sound::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  cp::ui::Button::beforeAnyClick = nullptr;
}

bool Sound::IsEnabled() { return CPlayerPrefs::GetBool(PREF_KEY, true); }

void Sound::StoreEnabled(bool enabled) {
  CPlayerPrefs::SetBool(PREF_KEY, enabled);
  CPlayerPrefs::Save();
}

void Sound::SetEnabled(bool enabled) {
  StoreEnabled(enabled);
  if (audioSource) audioSource->SetMute(!IsEnabled());
}

void Sound::Play(Others effect, float volume) {
  const auto i = static_cast<std::size_t>(effect);
  // An out-of-range value is dropped before it can index counts_ or OTHERS_NAMES.
  if (i >= OTHERS_COUNT) return;
  ++counts_[i];
  lastVolume_ = volume;
  cp::log::Info("sound {} at {}", OTHERS_NAMES[i], volume);
  if (!audioSource) return;
  audioSource->SetVolume(volume);
  if (const cp::ClipRef* clip = Slot(otherClips, effect)) audioSource->PlayOneShot(*clip);
}

void Sound::PlayButton(Button type) {
  ++buttonCount_;
  if (!audioSource) return;
  if (const cp::ClipRef* clip = Slot(buttonClips, type)) audioSource->PlayOneShot(*clip);
}

const char* Sound::Name(Others effect) {
  const auto i = static_cast<std::size_t>(effect);
  return i < OTHERS_COUNT ? OTHERS_NAMES[i] : "";
}
