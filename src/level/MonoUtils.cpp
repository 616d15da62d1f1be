#include "level/MonoUtils.h"

#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

MonoUtils* MonoUtils::instance = nullptr;

cp::Object* MonoUtils::Create(const std::string& templateName, const cp::Vec3& position, cp::Object* parent) {
  if (templateName.empty()) return nullptr;
  if (!scene().HasTemplate(templateName)) {
    cp::log::Warn("MonoUtils: no template named '{}'", templateName);
    return nullptr;
  }
  return &scene().Instantiate(templateName, position, parent);
}

cp::Object* MonoUtils::Create(const std::string& templateName) {
  if (templateName.empty()) return nullptr;
  if (!scene().HasTemplate(templateName)) {
    cp::log::Warn("MonoUtils: no template named '{}'", templateName);
    return nullptr;
  }
  return &scene().Instantiate(templateName);
}

void MonoUtils::SetMaterial(cp::Object& target, int materialIndex) {
  if (materialIndex < 0 || materialIndex >= static_cast<int>(sphereMaterials.size())) return;
  if (applyMaterial) applyMaterial(target, sphereMaterials[static_cast<std::size_t>(materialIndex)]);
}

void MonoUtils::SetIceCoverPicture(cp::Object& cover, int pictureIndex) {
  if (pictureIndex < 0 || pictureIndex >= static_cast<int>(iceCoverSprites.size())) return;
  if (applyPicture) applyPicture(cover, iceCoverSprites[static_cast<std::size_t>(pictureIndex)]);
}
