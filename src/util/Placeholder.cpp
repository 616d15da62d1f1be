// The game's utilities live here.
