#pragma once
// The folder where the game keeps the player's data (preferences, caches).
#include <string>

namespace cp {

// The XDG data home of the game: $XDG_DATA_HOME/chainpop when that variable holds an absolute
// path, else $HOME/.local/share/chainpop (the home folder from the password database when HOME is
// unset). Empty when no home folder can be found.
std::string DefaultDataDir();

// Creates `dir` and its parents when missing (private to the user). False, with `error` naming the
// folder, when it cannot be created or is not a folder.
bool EnsureDataDir(const std::string& dir, std::string& error);

}  // namespace cp
