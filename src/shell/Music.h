#pragma once
// The background music: one track at a time on the persistent object's audio source, so a track
// runs on across scene changes. A change of track fades the playing one out (0.2 of volume every
// 0.1 s) before the new one starts at full volume. The player's switch "music_enabled" stops and
// restarts it.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"

namespace cp {
class AudioSource;
}

class Music : public cp::Behaviour {
 public:
  enum class Type { None = 0, Home = 1, Main1 = 2, Main2 = 3, Main3 = 4 };
  static constexpr const char* PREF_KEY = "music_enabled";

  static Music* instance;

  // The looping source the track plays on (found on the object at creation; none: silent).
  cp::AudioSource* audioSource = nullptr;
  // One clip per Type, by its number (index 0 is never played).
  std::vector<cp::ClipRef> musicClips;
  // The track last started.
  Type currentType = Type::None;

  // A scene torn down with the engine runs no OnDestroy: forget the instance here too.
  ~Music() override;
  void Awake() override;
  void OnDestroy() override;

  // The player's switch (on when never set).
  static bool IsEnabled();
  static bool IsMuted() { return !IsEnabled(); }
  // Stores the switch and saves it at once: a player who turns the music off expects it to stay
  // off even if the app is killed before the next save.
  static void StoreEnabled(bool enabled);
  // Stores the switch; with updateMusic, applies it at once.
  void SetEnabled(bool enabled, bool updateMusic);
  // Music on: plays the current track; off: stops the source.
  void UpdateSetting();
  // Changes to `type` unless it is None or already playing.
  void Play(Type type);
  void Play() { Play(currentType); }
  void Stop();
  bool isPlaying() const;

  static const char* Name(Type type);

 private:
  cp::Routine ChangeMusic(Type type);
};
