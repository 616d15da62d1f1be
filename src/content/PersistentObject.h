#pragma once
// The persistent object of the run: the audio players, the screen fader and the dump sections that
// outlive scenes (the loaded scene's name, the fader, the scene entry counts). Every scene
// controller makes it from the template when none exists yet.
namespace cp {
class Object;
class Scene;
}  // namespace cp

namespace content {

// Registers the template (BaseController::PERSISTENT_TEMPLATE) once.
void RegisterPersistentTemplate(cp::Scene& scene);
// Makes the persistent object now unless one exists (registering its template if need be).
void EnsurePersistent(cp::Scene& scene);

}  // namespace content
