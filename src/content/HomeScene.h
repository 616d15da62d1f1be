#pragma once
// The home scene (index 0, the first scene): the title, Play, the rate and link buttons and the
// music and sound switches. The back key there asks whether to quit.
#include "content/Content.h"

namespace content {

void RegisterHomeScene(cp::Scene& scene, const ContentOptions& options);

}  // namespace content
