#pragma once
// The templates a level may place through its backdrop's `objects` list, each with a check of its
// settings and a builder. Enemies and obstacles join this catalogue; the file format stays.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace cp {
class Object;
class Scene;
}

namespace content {

struct LevelObjectKind {
  // Appends "field: expected …" faults for the entry's settings (`field` names the settings).
  std::function<void(const nlohmann::json& settings, const std::string& field, std::vector<std::string>& faults)> check;
  // Builds the placed object into a fresh root that stands at the entry's position.
  std::function<void(cp::Object& root, const nlohmann::json& settings)> build;
  // Another template the level must place too (the one this kind reads a value from), or empty.
  std::string needs;
};

// Every placeable template by name.
const std::map<std::string, LevelObjectKind>& LevelObjectKinds();

// The template of an enemy shot kind ("Ball", "BallSkullPhai", "MoveDown" ...).
std::string ShotTemplate(const std::string& kind);
// Whether `kind` names an enemy shot, and all their names, comma-separated, for messages.
bool IsShotKind(const std::string& kind);
std::string ShotKindNames();
// The shots, their hit effects, the turning gun's bullet and the laser muzzle. Safe to call again.
void RegisterEnemyTemplates(cp::Scene& scene);

}  // namespace content
