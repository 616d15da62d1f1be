#pragma once
// The level scene's interface: score, progress bar with its stars, pause and replay buttons, the
// compliment pop-up, guide overlays, the dialog templates of every slot, the dim overlay and the
// toast. Every button carries a stable name (README, "Interface button names").
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace cp {
class Object;
class Scene;
struct AnimatorController;
}
class MainController;
class DialogController;

namespace content {

// Registers the dialog templates and the bonus text and marker templates.
void RegisterLevelInterfaceTemplates(cp::Scene& scene);
// The dialog canvas with its dim overlay and the dialog controller, and the toast above it, as
// every scene has them. The slots hold the dialogs every scene shares; a scene fills its own.
DialogController& BuildDialogLayer(cp::Scene& scene);
// The rubies balance in a small frame: a ruby and the count, kept up to date.
cp::Object& BuildRubyCounter(cp::Object& parent, const std::string& name, cp::Vec2 anchor, cp::Vec2 pos);
// The pop-in and pop-out every dialog shares ("show", "hide"; states Idle, Show, Hide, Gone).
std::shared_ptr<const cp::AnimatorController> DialogAnimator();
// Builds the interface into the scene and hooks it to the level controller.
void BuildLevelInterface(cp::Scene& scene, MainController& main);

}  // namespace content
