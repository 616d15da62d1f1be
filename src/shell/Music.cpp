/*
 * Fades from one track to the next and keeps the player's switch in the preferences. Play starts
 * the ChangeMusic coroutine, which lowers the volume, swaps the clip and records `currentType`;
 * UpdateSetting replays that type when the switch turns on. The switch is read after the fade, so
 * a track requested while music is off does not replace `currentType`.
 */
#include "shell/Music.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/debug/DebugHooks.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "progress/CPlayerPrefs.h"

Music* Music::instance = nullptr;

Music::~Music() {
  if (instance == this) instance = nullptr;
}

void Music::Awake() {
  instance = this;
  if (!audioSource) audioSource = object().Get<cp::AudioSource>();
  scene().debug().AddDumpSection("music", [this](nlohmann::json& dump) {
    dump["music"] = {{"currentType", Name(currentType)}, {"playing", isPlaying()}, {"enabled", IsEnabled()}};
  }, &object());
}

void Music::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool Music::IsEnabled() { return CPlayerPrefs::GetBool(PREF_KEY, true); }

void Music::StoreEnabled(bool enabled) {
  CPlayerPrefs::SetBool(PREF_KEY, enabled);
  CPlayerPrefs::Save();
}

void Music::SetEnabled(bool enabled, bool updateMusic) {
  StoreEnabled(enabled);
  if (updateMusic) UpdateSetting();
}

void Music::UpdateSetting() {
  if (!audioSource) return;
  if (IsEnabled()) Play(currentType);
  else audioSource->Stop();
}

void Music::Play(Type type) {
  if (type == Type::None || !audioSource) return;
  if (type != currentType || !audioSource->isPlaying()) StartRoutine(ChangeMusic(type));
}

void Music::Stop() {
  if (audioSource) audioSource->Stop();
}

bool Music::isPlaying() const { return audioSource && audioSource->isPlaying(); }

cp::Routine Music::ChangeMusic(Type type) {
  // The source may be taken away while the fade runs: look it up after every wait.
  while (audioSource && audioSource->volume() >= 0.1f) {
    // From 1.0 the volume goes to 0.8, 0.6, 0.4, 0.2 and about 0: five steps, roughly half a
    // second.
    audioSource->SetVolume(audioSource->volume() - 0.2f);
    co_await cp::WaitSeconds(0.1);
  }
  if (!audioSource) co_return;
  audioSource->Stop();
  if (IsEnabled()) {
    currentType = type;
    const auto i = static_cast<std::size_t>(type);
    // A type with no slot in musicClips gets a null clip instead of an out-of-range read.
    audioSource->clip = i < musicClips.size() ? musicClips[i] : nullptr;
    audioSource->Play();
  }
  // Restored even when the switch is off, so a later start is not left at the faded volume.
  audioSource->SetVolume(1.0f);
}

const char* Music::Name(Type type) {
  switch (type) {
    case Type::None: return "None";
    case Type::Home: return "Home";
    case Type::Main1: return "Main1";
    case Type::Main2: return "Main2";
    case Type::Main3: return "Main3";
  }
  return "None";
}
