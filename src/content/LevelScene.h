#pragma once
// The level scene (index 2): the play of one level.
#include <optional>
#include <string>

#include "content/Content.h"

namespace content {

inline constexpr int LEVEL_SCENE = 2;

void RegisterLevelScene(cp::Scene& scene, const ContentOptions& options);
// Why the level of `options` cannot be played (missing or faulty file), or nothing.
std::optional<std::string> CheckLevel(const ContentOptions& options);

}  // namespace content
