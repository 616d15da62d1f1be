#pragma once
// The chain's templates under the names the template registry (MonoUtils) uses by default, and the
// level's own templates: its backdrop with the placed objects, and its paths with grooves and holes.
#include <string>

namespace cp {
class Scene;
}

namespace content {

struct LevelFile;

// Trace balls run the path once at this speed (world units per second).
inline constexpr float TRACE_SPEED = 6.0f;

// Balls, trace balls, shadows, ice covers and effects. Safe to call again.
void RegisterChainTemplates(cp::Scene& scene);
// Registers "<prefix>/Quad" and "<prefix>/Paths" for a level and names them in its Attacks.
void RegisterLevelTemplates(cp::Scene& scene, LevelFile& level, const std::string& prefix);

}  // namespace content
