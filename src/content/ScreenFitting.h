#pragma once
// The screen fitting of the game's scenes with its look: call AddScreenFitting first in a scene
// builder (it makes the scene's cameras, so the builder makes none), then FitCanvas on each canvas
// (shell/fitting/ScreenFitting.h): the designed area for the interface, the whole screen for dims
// and dialogs.
#include "content/Content.h"
#include "shell/fitting/ScreenFitting.h"

namespace content {

// The cameras and the cover bars for the run's camera range, the bars in the game's colours.
ScreenFittingParts AddScreenFitting(cp::Scene& scene, const ContentOptions& options);

}  // namespace content
