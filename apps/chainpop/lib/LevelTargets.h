#pragma once
// Score targets from the bot's wins, for `chainpop levels balance --set-targets`.
#include <string>
#include <vector>

namespace chainpop {

// The value a share `q` (0 to 1) of the values stay below, interpolated between neighbours.
double Quantile(std::vector<double> values, double q);

// A level's score target from its bot wins (the scores the bar showed when they ended): the bar is
// full where the best quarter of the wins begins, so the best quarter earns three stars, a median
// win two, and a poor one one or two. Rounded down to 50, so the best quarter still fills it; at
// least 500.
int TargetFromWins(const std::vector<double>& winScores);

// The stars the score bar lights for `score` against a target of `target`, as the game counts
// them: every threshold the filled fraction of the bar has reached.
int StarsAt(double score, int target);

// Writes a new score target into a level file, changing nothing else of its text; false with
// `error` set when the file cannot be read or written or has no score field.
bool SetScoreTarget(const std::string& path, int target, std::string& error);

}  // namespace chainpop
