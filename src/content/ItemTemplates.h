#pragma once
// The level scene's items, the boosters' bomb and hammer, coin markers, and the footer with the
// five booster buttons.
namespace cp {
class Scene;
}

namespace content {

// Registers the item templates under MonoUtils' names (the order of MonoUtils::items), and those
// of the falling bomb, the hammer and its impact and the coin marker.
void RegisterItemTemplates(cp::Scene& scene);
// The footer of the level: five booster buttons with their icons and counts.
void BuildFooter(cp::Scene& scene);

}  // namespace content
