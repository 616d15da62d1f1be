#pragma once
// `chainpop prefs ...`: lists, reads, changes and deletes the player's preferences with the game's
// own code (CPlayerPrefs, encryption on as the game runs it), for players and support.
namespace chainpop {

// argv[0] is the program and argv[1] "prefs". Exit codes: 0 done; 1 the command could not be done
// (no value under the key, an unreadable value, a store that cannot open or save); 2 bad arguments.
int RunPrefsCommand(int argc, char** argv);

}  // namespace chainpop
