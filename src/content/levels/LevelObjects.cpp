#include "content/levels/LevelObjects.h"

#include <nlohmann/json.hpp>

#include "content/ChainLooks.h"
#include "platform/scene/Object.h"
#include "util/JsonInput.h"
#include "util/TextFile.h"

namespace content {

namespace {

// A still picture on the backdrop: {"look": name, "scale": number}.
LevelObjectKind Decoration() {
  LevelObjectKind kind;
  kind.check = [](const nlohmann::json& s, const std::string& field, std::vector<std::string>& faults) {
    for (auto it = s.begin(); it != s.end(); ++it) {
      const std::string& key = it.key();
      if (key == "look") {
        if (!it->is_string()) faults.push_back(field + ".look: expected a look name (a string), found " + JsonExcerpt(*it));
      } else if (key == "scale") {
        if (!it->is_number() || it->get<double>() <= 0.0)
          faults.push_back(field + ".scale: expected a number above 0, found " + JsonExcerpt(*it));
      } else {
        faults.push_back(field + "." + PrintableText(key, 40) + ": unknown field (expected look or scale)");
      }
    }
  };
  kind.build = [](cp::Object& root, const nlohmann::json& s) {
    const float scale = s.contains("scale") ? s["scale"].get<float>() : 1.0f;
    root.SetLocalScale(cp::Vec3(scale));
    AttachDecorationLook(root, s.contains("look") ? s["look"].get<std::string>() : std::string());
  };
  return kind;
}

}  // namespace

const std::map<std::string, LevelObjectKind>& LevelObjectKinds() {
  static const std::map<std::string, LevelObjectKind> kinds = {{"Decoration", Decoration()}};
  return kinds;
}

}  // namespace content
