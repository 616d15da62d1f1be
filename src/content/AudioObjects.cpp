#include "content/AudioObjects.h"

#include "content/PersistentObject.h"
#include "content/sound/Sounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "shell/Music.h"
#include "shell/Sound.h"

namespace content {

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
