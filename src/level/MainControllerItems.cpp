// The level controller's item placement after explosions.
#include "level/MainController.h"

void MainController::SpawnRandomItem(const std::vector<Sphere*>& /*explodedBalls*/) {
  // Items arrive with their templates; until then an explosion places nothing.
}
