#pragma once
// The persistent audio object: the music player and the effect player with the synthesized
// clips. Made once per run, by whichever scene starts first.
namespace cp {
class Scene;
}

namespace content {

void EnsureAudio(cp::Scene& scene);

}  // namespace content
