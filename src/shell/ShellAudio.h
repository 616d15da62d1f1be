#pragma once
// What the dialogs and the level controller ask of the audio players: the button click, the
// player's sound and music switches and the level tracks. The players themselves live in Sound
// and Music; a player that is not there is skipped.
#include "shell/Music.h"

namespace shell_audio {

void PlayClick();
bool SoundEnabled();
void SetSoundEnabled(bool on);
bool MusicEnabled();
void SetMusicEnabled(bool on);
// The level track a level's scene starts with, so its music sounds from its start: Main1, Main2
// and Main3 in turn over the level numbers (each as likely).
Music::Type LevelTrack(int level);
// One of the level tracks Main1, Main2, Main3 (index 0..2), a second into a level. A level track
// that plays already (the one the scene started with) plays on rather than fading into another.
void PlayLevelTrack(int index);

}  // namespace shell_audio
