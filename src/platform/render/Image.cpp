#include "platform/render/Image.h"

#include <atomic>

namespace cp {

namespace {
std::atomic<std::uint64_t> nextImageId{1};
}

Image::Image(int width, int height, std::string name)
    : width_(width < 1 ? 1 : width),
      height_(height < 1 ? 1 : height),
      name_(std::move(name)),
      id_(nextImageId.fetch_add(1)),
      pixels_(static_cast<std::size_t>(width_) * height_, 0u) {}

Image::Image(int width, int height, std::string name, Fill fill)
    : width_(width < 1 ? 1 : width),
      height_(height < 1 ? 1 : height),
      name_(std::move(name)),
      id_(nextImageId.fetch_add(1)),
      fill_(std::move(fill)),
      filled_(!fill_) {
  if (!fill_) pixels_.assign(static_cast<std::size_t>(width_) * height_, 0u);
}

void Image::FillNow() const {
  std::call_once(once_, [this] {
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0u);
    fill_(pixels_.data());
    fill_ = nullptr;  // what the painting held is let go
    filled_.store(true, std::memory_order_release);
  });
}

Sprite Sprite::Of(std::shared_ptr<const Image> image, float pixelsPerUnit) {
  Sprite s;
  if (image) s.rect = {0, 0, image->width(), image->height()};
  s.image = std::move(image);
  s.pixelsPerUnit = pixelsPerUnit;
  return s;
}

}  // namespace cp
