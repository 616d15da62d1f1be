#pragma once
// The device screen's sleep setting: a game that is being played keeps the screen on.
namespace cp {

// Keeps the screen from dimming and locking while the game runs (the screen saver on a desktop).
// Harmless without a display; the request is remembered for a window opened later.
void KeepScreenOn();
// Whether the game asked to keep the screen on.
bool screenKeptOn();

}  // namespace cp
