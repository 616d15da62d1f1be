#pragma once
// The dump's "levelProgress" section: the stored current level and frontier, and the stored star
// count of every level of the map (null where none is stored).
namespace cp {
class Object;
class Scene;
}  // namespace cp

void RegisterLevelProgressDump(cp::Scene& scene, cp::Object* owner);
