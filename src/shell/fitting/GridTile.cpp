/*
 * Instantiates all copies of the tile, reads the picture size from the first, and then lays them
 * out in four mirrored quadrants around the parent's origin.
 */
#include "shell/fitting/GridTile.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

void PlaceAt(cp::Object& copy, float x, float y) {
  copy.SetLocalScale({1.0f, 1.0f, 1.0f});
  if (auto* rt = copy.Get<cp::ui::RectTransform>()) rt->SetLocalPosition({x, y});
  else copy.SetLocalPosition({x, y, 0.0f});
}

}  // namespace

void GridTile::Start() {
  if (numTop <= 0 || numRight <= 0) return;
  if (!scene().HasTemplate(tile)) {
    cp::log::Warn("GridTile on '{}': no tile template '{}'", object().name(), tile);
    return;
  }
  cp::Object* parent = parentTransform ? parentTransform.get() : &object();
  std::vector<cp::Object*> copies;
  // Each cell of a quadrant needs four copies, one per quadrant: 2 columns and 3 rows make 24. The
  // counts were checked above, so the list is not empty when front() is read.
  for (int i = 0; i < numRight * numTop * 4; ++i) copies.push_back(&scene().Instantiate(tile, parent));
  const auto* image = copies.front()->Get<cp::ui::Image>();
  const float w = image ? static_cast<float>(image->sprite.rect.w) : 0.0f;
  const float h = image ? static_cast<float>(image->sprite.rect.h) : 0.0f;
  if (!image) cp::log::Warn("GridTile on '{}': the tile '{}' shows no picture", object().name(), tile);
  std::size_t k = 0;
  for (int i = 0; i < numRight; ++i) {
    for (int j = 0; j < numTop; ++j) {
      // The half-tile offset makes the inner tiles meet at the centre: with a width of 100 the
      // columns stand at 50 and 150, mirrored at -50 and -150.
      const float x = w / 2.0f + w * static_cast<float>(i), y = h / 2.0f + h * static_cast<float>(j);
      PlaceAt(*copies[k++], x, y);
      PlaceAt(*copies[k++], -x, y);
      PlaceAt(*copies[k++], x, -y);
      PlaceAt(*copies[k++], -x, -y);
    }
  }
}
