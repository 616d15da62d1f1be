#pragma once
// The game executable: parses the command line and runs the game, headless or in a window.
namespace chainpop {

int RunApp(int argc, char** argv);

}  // namespace chainpop
