#pragma once
// A drawing back end over an SDL renderer: uploads images as textures (cached by image id, freed
// when unused for a while) and draws a DrawList in batches. RenderDevice::ForWindow draws into a
// window; OffscreenDevice draws with SDL's software renderer into memory (copying untinted
// pictures at their own size straight onto its surface) and writes PNG files.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;

namespace cp {

class RenderDevice {
 public:
  // A renderer for the window (accelerated when possible, else software); null on failure.
  static std::unique_ptr<RenderDevice> ForWindow(SDL_Window* window, bool vsync);
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;
  virtual ~RenderDevice();

  // Output size in pixels.
  int width() const;
  int height() const;
  void Clear(const Color& color);
  void Submit(const DrawList& list);
  // Whether the list's first batch is an opaque picture over the whole target: the clear before
  // it can be left out.
  bool CoversTarget(const DrawList& list);
  void Present();
  SDL_Renderer* sdl() const { return renderer_; }
  // Whether SDL's software renderer draws (it copies unscaled pictures much faster).
  bool software() const { return software_; }
  std::size_t cachedTextures() const { return textures_.size(); }
  std::uint64_t textureUploads() const { return uploads_; }

 protected:
  explicit RenderDevice(SDL_Renderer* renderer);
  // What the device keeps of an image, each part made when first needed.
  struct CachedTexture {
    SDL_Texture* texture = nullptr;  // for drawing through the renderer
    SDL_Surface* copy = nullptr;     // run-length coded, for copying straight onto the target
    std::uint64_t lastUsed = 0;
    bool opaque = false;  // every pixel's alpha is 255
    // Set when the image let its pixels go for this texture: the texture is then kept while the
    // image lives (drawing it again would mean painting it again).
    std::weak_ptr<const Image> onlyCopy;
  };
  CachedTexture& EntryFor(const Image& image);
  CachedTexture* TextureFor(const Image& image);
  SDL_Surface* CopyFor(const Image& image);
  void Evict();
  void Release(CachedTexture& entry);
  // A window's textures live in video memory: the painted image's own pixels are let go once
  // uploaded (pending ones are tried again each frame, while pictures are being painted).
  void DropUploaded(const Image& image);
  void DropPending();
  // The batch's quads one by one: untinted pictures copied upright and unscaled onto whole pixels
  // go straight onto the target, the others through the renderer, in their order.
  void SubmitDirect(const DrawList& list, const DrawList::Batch& batch);
  void Draw(const DrawList& list, const DrawList::Batch& batch, std::size_t firstIndex, std::size_t indexCount);

  SDL_Renderer* renderer_;
  // The surface the software renderer draws on, when the device owns it (offscreen): pictures are
  // then copied onto it with SDL's run-length coded blits, which copy a picture's opaque runs
  // whole and skip its clear ones instead of blending every pixel, and it is cleared with ordinary
  // stores (SDL clears with stores that bypass the cache, so every picture drawn next would read
  // the target from memory).
  SDL_Surface* target_ = nullptr;
  std::unordered_map<std::uint64_t, CachedTexture> textures_;
  // Changes, to a value no device has had, whenever entries are dropped: images' slots that point
  // at this device's entries are then no longer trusted.
  std::uint64_t epoch_;
  std::uint64_t frame_ = 0;
  std::uint64_t uploads_ = 0;
  bool software_ = false;
  std::vector<int> rebased_;  // one batch's indices, from its first vertex
  std::vector<std::uint32_t> converted_;  // an image's pixels in the texture layout
  std::vector<std::weak_ptr<const Image>> toDrop_;
};

// Software rendering into memory, the same with a window or none at all.
class OffscreenDevice : public RenderDevice {
 public:
  // Null when SDL cannot make the surface or renderer.
  static std::unique_ptr<OffscreenDevice> Create(int width, int height);
  ~OffscreenDevice() override;

  // Writes the picture drawn so far; false with a message in `error` on failure.
  bool SavePng(const std::string& path, std::string& error) const;
  // The pixel at (x, y) as 0xRRGGBBAA.
  std::uint32_t PixelAt(int x, int y) const;

 private:
  OffscreenDevice(SDL_Surface* surface, SDL_Renderer* renderer) : RenderDevice(renderer), surface_(surface) {
    target_ = surface;
  }
  SDL_Surface* surface_;
};

}  // namespace cp
