#include "platform/render/Image.h"

#include <atomic>
#include <shared_mutex>

namespace cp {

namespace {
std::atomic<std::uint64_t> nextImageId{1};

// Held shared while any picture is painted (a painting may read other pictures' pixels), and
// tried exclusively to let pixels go.
std::shared_mutex& PaintingLock() {
  static std::shared_mutex lock;
  return lock;
}
thread_local int paintingDepth = 0;  // paintings running on this thread (one may read another)

// Holds the painting lock shared for the outermost painting of this thread.
struct Painting {
  Painting() {
    if (paintingDepth++ == 0) PaintingLock().lock_shared();
  }
  ~Painting() {
    if (--paintingDepth == 0) PaintingLock().unlock_shared();
  }
  Painting(const Painting&) = delete;
  Painting& operator=(const Painting&) = delete;
};
}  // namespace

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
      painted_(!fill_),
      resident_(!fill_) {
  if (!fill_) pixels_.assign(static_cast<std::size_t>(width_) * height_, 0u);
}

void Image::FillNow() const {
  Painting painting;
  std::lock_guard lock(fillMutex_);
  if (resident()) return;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0u);
  fill_(pixels_.data());
  painted_.store(true, std::memory_order_release);
  resident_.store(true, std::memory_order_release);
}

bool Image::DropPixels() const {
  if (!fill_ || !resident() || paintingDepth > 0) return false;
  std::unique_lock painting(PaintingLock(), std::try_to_lock);
  if (!painting) return false;
  std::unique_lock lock(fillMutex_, std::try_to_lock);
  if (!lock) return false;
  resident_.store(false, std::memory_order_release);
  std::vector<std::uint32_t>().swap(pixels_);
  return true;
}

Sprite Sprite::Of(std::shared_ptr<const Image> image, float pixelsPerUnit) {
  Sprite s;
  if (image) s.rect = {0, 0, image->width(), image->height()};
  s.image = std::move(image);
  s.pixelsPerUnit = pixelsPerUnit;
  return s;
}

}  // namespace cp
