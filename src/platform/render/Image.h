#pragma once
// A picture in memory (RGBA, straight alpha) that renderers upload as a texture, and a sprite: a
// region of an image with a pivot and a size in world units. Art made at start-up lives in these.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cp {

class Image : public std::enable_shared_from_this<Image> {
 public:
  Image(int width, int height, std::string name = {});
  // A picture whose pixels `fill` writes (width × height, row by row) when they are first read:
  // art that a run never draws (headless) is never painted. Reading is safe from any thread. The
  // pixels can be let go (DropPixels) and are then painted again, the same, when next read.
  // `fill` must give the same pixels every time and may read other pictures.
  using Fill = std::function<void(std::uint32_t* pixels)>;
  Image(int width, int height, std::string name, Fill fill);
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  // Unique for the run: texture caches key on it.
  std::uint64_t id() const { return id_; }

  // Bytes R, G, B, A in memory order (SDL_PIXELFORMAT_RGBA32).
  std::uint32_t* pixels() { return Pixels().data(); }
  const std::uint32_t* pixels() const { return Pixels().data(); }
  std::uint32_t& at(int x, int y) { return Pixels()[static_cast<std::size_t>(y) * width_ + x]; }
  std::uint32_t at(int x, int y) const { return Pixels()[static_cast<std::size_t>(y) * width_ + x]; }
  // False while a deferred picture's pixels are still to be made (true once they were, even if
  // they have been let go since).
  bool filled() const { return painted_.load(std::memory_order_acquire); }
  // Lets the pixels of a painted picture go, to be painted again when next read: a window's
  // device does once it holds them as a texture. Call it only where no pointer from pixels() is
  // kept (the render thread). False, with nothing done, for a picture that cannot be painted
  // again, one not painted, and while any picture is being painted (they may read this one).
  bool DropPixels() const;
  // Whether the pixels can be painted again after DropPixels.
  bool repaintable() const { return static_cast<bool>(fill_); }
  // Whether the pixels are in memory now.
  bool resident() const { return resident_.load(std::memory_order_acquire); }

  // Where a render device keeps what it made of this image, so that it finds it again without a
  // search; a device trusts it only while `epoch` is its own (see RenderDevice).
  struct DeviceSlot {
    std::uint64_t epoch = 0;
    void* entry = nullptr;
  };
  DeviceSlot& deviceSlot() const { return slot_; }

  static std::uint32_t Pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t bytes[4] = {r, g, b, a};
    std::uint32_t v;
    __builtin_memcpy(&v, bytes, 4);
    return v;
  }
  static void Unpack(std::uint32_t v, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a) {
    std::uint8_t bytes[4];
    __builtin_memcpy(bytes, &v, 4);
    r = bytes[0], g = bytes[1], b = bytes[2], a = bytes[3];
  }

 private:
  int width_, height_;
  std::string name_;
  std::uint64_t id_;
  std::vector<std::uint32_t>& Pixels() const {
    if (!resident()) FillNow();
    return pixels_;
  }
  void FillNow() const;
  mutable std::vector<std::uint32_t> pixels_;
  Fill fill_;
  mutable std::mutex fillMutex_;
  mutable std::atomic<bool> painted_{true};
  mutable std::atomic<bool> resident_{true};
  mutable DeviceSlot slot_;
};

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const IntRect&) const = default;
};

// A region of an image. Its world size is the region's pixel size / pixelsPerUnit; the pivot is
// where the object's position sits, (0,0) bottom left to (1,1) top right.
struct Sprite {
  std::shared_ptr<const Image> image;
  IntRect rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  // Sliced drawing (panels, buttons): untouched border widths in image pixels, left/bottom/right/top.
  int border[4] = {0, 0, 0, 0};

  explicit operator bool() const { return image != nullptr; }
  Vec2 worldSize() const { return {static_cast<float>(rect.w) / pixelsPerUnit, static_cast<float>(rect.h) / pixelsPerUnit}; }
  bool sliced() const { return border[0] || border[1] || border[2] || border[3]; }
  bool operator==(const Sprite& o) const { return image == o.image && rect == o.rect; }

  // The whole image as one sprite.
  static Sprite Of(std::shared_ptr<const Image> image, float pixelsPerUnit = 100.0f);
};

}  // namespace cp
