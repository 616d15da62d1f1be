#pragma once
// Runs the game for a command line: builds the engine and the content, then steps frames headless
// (as fast as the machine allows) or in a window, writing dumps, the report and screenshots.
#include <string>

#include "chainpop/lib/Options.h"

namespace cp {
class Engine;
}

namespace chainpop {

// Exit codes of the executable.
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_BAD_INPUT = 2;

int RunGame(const RunOptions& options);

// The app goes to the background (paused) or comes back: the scene's behaviours hear it and the
// player's preferences are saved. A repeat of the current state does nothing.
void SetApplicationPaused(cp::Engine& engine, bool paused);

// Writes one dump line for the engine's current frame.
std::string DumpLine(cp::Engine& engine);

}  // namespace chainpop
