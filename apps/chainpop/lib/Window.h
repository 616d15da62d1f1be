#pragma once
// The windowed front end: opens a window, feeds its events as input, draws each frame and paces
// the frames at 60 a second of real time.
#include "chainpop/lib/Options.h"

namespace cp {
class Engine;
}

namespace chainpop {

// Runs frames until the window closes, the game quits or the time limit passes. Returns the exit
// code.
int RunWindowed(cp::Engine& engine, const RunOptions& options);

}  // namespace chainpop
