#pragma once
// The game's sounds, synthesized in code: the 32 effects of Sound.Others (by their numbers), the
// default button click, and one looping music track for each Music.Type from Home (1) to Main3 (4).
// Every clip knows its length at once; its samples are made on a worker thread when it is first
// played or prefetched (an effect takes a few milliseconds, a music track most of a second), so a
// run that plays no sound (headless) makes none. The music player keeps only the tracks of the
// scene and the one playing (see AudioObjects.h).
//
//   source.PlayOneShot(content::sound::Effect(0), 0.5f);   // Shoot
//   music.clip = content::sound::MusicTrack(1); music.loop = true; music.Play();
#include "platform/audio/AudioClip.h"

namespace content::sound {

inline constexpr int EFFECT_COUNT = 32;
inline constexpr int MUSIC_TRACKS = 4;  // Music.Type 1..4

// The member name of effect `index` of Sound.Others ("Shoot", "Hit" ... "booster"); "" if none.
const char* EffectName(int index);
// Effect `index` (0..31); null outside.
cp::ClipRef Effect(int index);
// Sound.Button.Default.
cp::ClipRef ButtonClick();
// Music.Type 1 Home, 2 Main1, 3 Main2, 4 Main3; null for None and other numbers.
cp::ClipRef MusicTrack(int type);
// Starts making the music tracks of Music.Type first..last in the background, one after the other
// (each holds a few megabytes once made: prefetch the ones the scene may play; a track no scene
// needs any more can be let go with MusicTrack(t)->Release()).
void PrefetchMusic(int first = 1, int last = MUSIC_TRACKS);
// Makes every effect and the button click, one after the other, before returning (call it on a
// worker thread: a window does once its first frame is shown).
void MakeEffects();

}  // namespace content::sound
