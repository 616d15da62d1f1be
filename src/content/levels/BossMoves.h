#pragma once
// How a boss moves and shoots: the routine a boss object carries beside its life controller,
// given in the boss's settings as {"moves": {"kind": name, "A": [x, y], "B": [x, y], "C": [x, y],
// "start": "A" | "B" | "C", "speed": units/s, ...}}.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace cp {
class Object;
}

namespace content {

// Appends "field.name: expected …" faults for a boss's `moves` settings.
void CheckBossMoves(const nlohmann::json& moves, const std::string& field, std::vector<std::string>& faults);
// The names of the routines a boss's `moves` can name, in the readers' order.
std::vector<std::string> BossMoveKindNames();
// Adds the routine to the boss's body. `moves` has passed CheckBossMoves.
void AddBossMoves(cp::Object& body, const nlohmann::json& moves);

}  // namespace content
