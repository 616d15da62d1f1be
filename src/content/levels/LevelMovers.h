#pragma once
// The `movers` list a placed level object may carry: small movers, turners, pins and creators,
// each {"kind": name, ...its fields}. The check collects "field: expected …" faults; the attach
// step adds the behaviours to the built object.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace cp {
class Object;
}

namespace content {

void CheckMovers(const nlohmann::json& list, const std::string& field, std::vector<std::string>& faults);
void AttachMovers(cp::Object& object, const nlohmann::json& list);

}  // namespace content
