#pragma once
// The promotion quit dialog's template: the quit question over a promoted game's feature picture,
// its caption and an Install button.
namespace cp {
class Scene;
}
class DialogController;

namespace content {

// The template's name.
inline constexpr const char* PROMOTE_QUIT_TEMPLATE = "Dialog_PromoteQuit";

// Registers the template and puts it in the controller's PromoteQuit slot.
void UsePromoteQuitDialog(cp::Scene& scene, DialogController& dialogs);

}  // namespace content
