#pragma once
// `chainpop levels ...`: the level designer's tools. `validate` checks every level file against
// the reader and the level rules; `preview` draws a level's paths, cannon and objects over its
// backdrop; `balance` has the bot play each level many times, in parallel, and reports how it went.
namespace chainpop {

// argv[0] is the program and argv[1] "levels". Exit codes: 0 done (every level valid); 1 a level
// failed validation, a picture or report could not be written, or a game crashed; 2 bad arguments.
int RunLevelsCommand(int argc, char** argv);

}  // namespace chainpop
