#pragma once
// What the dialogs and the level controller ask of the audio players: the button click, the
// player's sound and music switches and the level tracks. The players themselves live in Sound
// and Music; a player that is not there is skipped.
namespace shell_audio {

void PlayClick();
bool SoundEnabled();
void SetSoundEnabled(bool on);
bool MusicEnabled();
void SetMusicEnabled(bool on);
// One of the level tracks Main1, Main2, Main3 (index 0..2).
void PlayLevelTrack(int index);

}  // namespace shell_audio
