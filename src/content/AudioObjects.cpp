#include "content/AudioObjects.h"

#include <cstdint>
#include <vector>

#include "content/PersistentObject.h"
#include "content/sound/Sounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shell/BaseController.h"
#include "shell/Music.h"
#include "shell/Sound.h"

namespace content {

namespace {

// Keeps in memory only the music the player can be heard playing soon: the entered scene's own
// track is made as the scene starts, and the other tracks are let go once they have faded out (a
// voice still playing one holds its samples until it stops). A let-go track is made again when a
// scene plays it.
class MusicKeeper : public cp::Behaviour {
 public:
  void Update() override {
    const Music* music = Music::instance;
    if (!music) return;
    const auto& clips = music->musicClips;
    cp::Scene& s = scene();
    if (s.sceneLoads() != sceneLoads_) {
      sceneLoads_ = s.sceneLoads();
      const auto* controller = s.FindFirst<BaseController>();
      const auto own = static_cast<std::size_t>(controller ? controller->music : Music::Type::None);
      // A run that plays no sound makes none.
      if (own > 0 && own < clips.size() && clips[own] && cp::audio::Backend().plays()) clips[own]->Prefetch();
      // A scene without a controller may play tracks of its own: it keeps them all.
      toRelease_.assign(clips.size(), controller != nullptr);
      if (own < toRelease_.size()) toRelease_[own] = false;
    }
    for (std::size_t t = 1; t < clips.size() && t < toRelease_.size(); ++t) {
      if (!toRelease_[t] || !clips[t] || Heard(*music, t)) continue;
      // A track still being made is let go once it is made.
      if (clips[t]->Release()) toRelease_[t] = false;
    }
  }

 private:
  // Whether track `t` is the one the player last started or the one on its source (playing or
  // fading out).
  static bool Heard(const Music& music, std::size_t t) {
    if (static_cast<std::size_t>(music.currentType) == t) return true;
    return music.audioSource && music.audioSource->clip == music.musicClips[t];
  }

  std::uint64_t sceneLoads_ = ~std::uint64_t{0};
  std::vector<bool> toRelease_;  // by track: not the scene's own, not let go yet
};

}  // namespace

void AddAudioPlayers(cp::Object& persistent) {
  cp::Scene& scene = persistent.scene();
  if (!Music::instance) {
    cp::Object& o = scene.CreateObject("Music", &persistent);
    auto& source = o.Add<cp::AudioSource>();
    source.loop = true;
    auto& music = o.Add<Music>();
    music.audioSource = &source;
    music.musicClips.assign(static_cast<std::size_t>(sound::MUSIC_TRACKS) + 1, nullptr);
    for (int t = 1; t <= sound::MUSIC_TRACKS; ++t) music.musicClips[static_cast<std::size_t>(t)] = sound::MusicTrack(t);
    o.Add<MusicKeeper>();
  }
  if (!Sound::instance) {
    cp::Object& o = scene.CreateObject("Sound", &persistent);
    o.Add<cp::AudioSource>();
    auto& effects = o.Add<Sound>();
    effects.buttonClips = {sound::ButtonClick()};
    effects.otherClips.clear();
    for (int i = 0; i < sound::EFFECT_COUNT; ++i) effects.otherClips.push_back(sound::Effect(i));
  }
}

void EnsureAudio(cp::Scene& scene) { EnsurePersistent(scene); }

}  // namespace content
