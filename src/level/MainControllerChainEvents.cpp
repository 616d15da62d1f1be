// The level's side of what the chain reports: each report handed to the system that shows it.
#include "level/MainController.h"
#include "level/ScoreNumber.h"

void MainController::OnScore(int points) {
  if (ScoreNumber::instance) ScoreNumber::instance->AddScore(points);
}
