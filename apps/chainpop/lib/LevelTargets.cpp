/*
 * Turns the scores of won games into a level's score target, counts the stars a score earns
 * against a target, and writes a target into a level file. The target comes from the 0.75 quantile
 * of the scores; the file is edited as text, so its layout survives.
 */
#include "chainpop/lib/LevelTargets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>

#include "level/CProgress.h"

namespace chainpop {

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const std::size_t i = static_cast<std::size_t>(at);
  const double f = at - static_cast<double>(i);
  return i + 1 < v.size() ? v[i] * (1.0 - f) + v[i + 1] * f : v[i];
}

int TargetFromWins(const std::vector<double>& winScores) {
  const double q = Quantile(winScores, 0.75);
  // Wins of 600, 700, 800 and 900 give 825, which is stored as 800; the 1e-9 keeps a quotient a
  // hair under a whole number from losing a step.
  return std::max(500, static_cast<int>(std::floor(q / 50.0 + 1e-9)) * 50);
}

int StarsAt(double score, int target) {
  if (target <= 0) return 0;
  // The bar's own arithmetic, in floats, against its own thresholds.
  const float f = std::clamp(static_cast<float>(score) / static_cast<float>(target), 0.0f, 1.0f);
  int stars = 0;
  for (const float t : CProgress{}.targetsPercent) stars += t <= f;
  return stars;
}

bool SetScoreTarget(const std::string& path, int target, std::string& error) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const std::regex score("\"score\":\\s*[0-9]+");
  // istreambuf_iterator leaves the stream's state alone, so this still tells a failed open.
  if (!in) {
    error = path + ": cannot read the level file";
    return false;
  }
  if (!std::regex_search(text, score)) {
    error = path + ": score: expected a whole number to set, found none";
    return false;
  }
  text = std::regex_replace(text, score, "\"score\": " + std::to_string(target), std::regex_constants::format_first_only);
  std::ofstream out(path, std::ios::trunc);
  out << text;
  if (!out) error = path + ": cannot write";
  return static_cast<bool>(out);
}

}  // namespace chainpop
