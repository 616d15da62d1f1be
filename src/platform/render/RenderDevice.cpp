#include "platform/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"

namespace cp {

namespace {
// Text and other short-lived images are uploaded again when they come back after this long.
constexpr std::uint64_t EVICT_AFTER_FRAMES = 180;

SDL_BlendMode ToSdl(Blend b) { return b == Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

std::uint64_t NewEpoch() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}
}  // namespace

RenderDevice::RenderDevice(SDL_Renderer* renderer) : renderer_(renderer), epoch_(NewEpoch()) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::unique_ptr<RenderDevice> RenderDevice::ForWindow(SDL_Window* window, bool vsync) {
  Uint32 flags = SDL_RENDERER_ACCELERATED;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    log::Error("renderer: cannot create a renderer for the window: {}", SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return std::unique_ptr<RenderDevice>(new RenderDevice(r));
}

RenderDevice::~RenderDevice() {
  for (auto& [id, t] : textures_) Release(t);
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

void RenderDevice::Release(CachedTexture& entry) {
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  if (entry.copy) SDL_FreeSurface(entry.copy);
  entry.texture = nullptr;
  entry.copy = nullptr;
}

int RenderDevice::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}
int RenderDevice::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void RenderDevice::Clear(const Color& c) {
  if (target_) {
    SDL_RenderFlush(renderer_);
    const std::uint32_t value = SDL_MapRGBA(target_->format, Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b), Color::Byte(c.a));
    auto* row = static_cast<std::uint8_t*>(target_->pixels);
    for (int y = 0; y < target_->h; ++y, row += target_->pitch)
      std::fill_n(reinterpret_cast<std::uint32_t*>(row), target_->w, value);
    return;
  }
  SDL_SetRenderDrawColor(renderer_, Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b), Color::Byte(c.a));
  SDL_RenderClear(renderer_);
}

namespace {
// An image's pixels (RGBA bytes) in the layout of the screen and the offscreen surface (ARGB8888).
void ToScreenLayout(const Image& image, void* out, int pitch) {
  const int w = image.width(), h = image.height();
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN) {
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, image.pixels(), w * 4, SDL_PIXELFORMAT_ARGB8888, out, pitch);
    return;
  }
  // Bytes R G B A read as one little-endian word are 0xAABBGGRR; the screen wants 0xAARRGGBB.
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* src = image.pixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * pitch);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = src[x];
      dst[x] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
    }
  }
}

bool AllOpaque(const Image& image) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.pixels());
  const std::size_t count = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
  std::uint8_t alpha = 0xFF;
  for (std::size_t i = 0; i < count; ++i) alpha &= bytes[i * 4 + 3];
  return alpha == 0xFF;
}
}  // namespace

RenderDevice::CachedTexture& RenderDevice::EntryFor(const Image& image) {
  Image::DeviceSlot& slot = image.deviceSlot();
  if (slot.epoch == epoch_) {
    auto* entry = static_cast<CachedTexture*>(slot.entry);
    entry->lastUsed = frame_;
    return *entry;
  }
  auto [it, added] = textures_.try_emplace(image.id());
  if (added) it->second.opaque = AllOpaque(image);
  it->second.lastUsed = frame_;
  // Entries stay where they are until they are dropped (the map keeps its nodes).
  slot = {epoch_, &it->second};
  return it->second;
}

RenderDevice::CachedTexture* RenderDevice::TextureFor(const Image& image) {
  CachedTexture& entry = EntryFor(image);
  if (entry.texture) return &entry;
  // Textures are kept in the layout the screen and the offscreen surface use (ARGB8888): the
  // software renderer blends same-layout pictures on a much faster path.
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width(),
                                     image.height());
  if (!t) {
    log::Error("renderer: cannot make a {}x{} texture for '{}': {}", image.width(), image.height(), image.name(),
               SDL_GetError());
    return nullptr;
  }
  converted_.resize(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
  ToScreenLayout(image, converted_.data(), image.width() * 4);
  SDL_UpdateTexture(t, nullptr, converted_.data(), image.width() * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  ++uploads_;
  entry.texture = t;
  DropUploaded(image);
  return &entry;
}

void RenderDevice::DropUploaded(const Image& image) {
  // The software renderer resamples pictures from their pixels (PixelFrames), so they stay.
  if (software_ || target_ || !image.repaintable()) return;
  std::weak_ptr<const Image> owner = image.weak_from_this();
  if (owner.expired()) return;
  if (image.DropPixels()) EntryFor(image).onlyCopy = std::move(owner);
  else if (image.resident()) toDrop_.push_back(std::move(owner));
}

void RenderDevice::DropPending() {
  if (toDrop_.empty()) return;
  std::vector<std::weak_ptr<const Image>> still;
  for (auto& weak : toDrop_) {
    const std::shared_ptr<const Image> image = weak.lock();
    if (!image) continue;
    auto it = textures_.find(image->id());
    if (it == textures_.end() || !it->second.texture || !image->resident()) continue;
    if (image->DropPixels()) it->second.onlyCopy = image;
    else still.push_back(std::move(weak));
  }
  toDrop_ = std::move(still);
}

SDL_Surface* RenderDevice::CopyFor(const Image& image) {
  CachedTexture& entry = EntryFor(image);
  if (entry.copy) return entry.copy;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    log::Error("renderer: cannot make a {}x{} copy of '{}': {}", image.width(), image.height(), image.name(), SDL_GetError());
    return nullptr;
  }
  ToScreenLayout(image, s->pixels, s->pitch);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  // Coded into runs at its first copy.
  SDL_SetSurfaceRLE(s, 1);
  ++uploads_;
  entry.copy = s;
  return s;
}

namespace {
// Whether every vertex of the batch is drawn at full alpha.
bool FullAlpha(const DrawVertex* v, int count) {
  for (int i = 0; i < count; ++i)
    if (v[i].a != 255) return false;
  return true;
}


// Whether `v` is a whole number (within rounding) that fits an int, and which.
bool Whole(float v, int& out) {
  if (!(std::fabs(v) < 1e8f)) return false;
  const float r = v >= 0.0f ? v + 0.5f : v - 0.5f;
  out = static_cast<int>(r);
  return std::fabs(v - static_cast<float>(out)) < 1e-3f;
}

// Whether the quad (four corners as DrawList makes them) is an untinted picture region copied
// upright and unscaled onto whole pixels, and which.
bool PlainQuad(const DrawVertex* p, const Image& image, SDL_Rect& src, SDL_Rect& dst) {
  for (int k = 0; k < 4; ++k)
    if (p[k].r != 255 || p[k].g != 255 || p[k].b != 255 || p[k].a != 255) return false;
  if (p[0].y != p[1].y || p[1].x != p[2].x || p[2].y != p[3].y || p[3].x != p[0].x || p[0].v != p[1].v ||
      p[1].u != p[2].u || p[2].v != p[3].v || p[3].u != p[0].u)
    return false;
  const float iw = static_cast<float>(image.width()), ih = static_cast<float>(image.height());
  int x0, y0, x1, y1, u0, v0, u1, v1;
  if (!Whole(p[0].x, x0) || !Whole(p[0].y, y0) || !Whole(p[2].x, x1) || !Whole(p[2].y, y1) ||
      !Whole(p[0].u * iw, u0) || !Whole(p[0].v * ih, v0) || !Whole(p[2].u * iw, u1) || !Whole(p[2].v * ih, v1))
    return false;
  if (x1 <= x0 || y1 <= y0 || x1 - x0 != u1 - u0 || y1 - y0 != v1 - v0) return false;
  src = {u0, v0, u1 - u0, v1 - v0};
  dst = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Whether the six indices at `idx` are one quad as DrawList makes them (0-1-2, 0-2-3).
bool IsQuad(const int* idx) {
  const int q = idx[0];
  return idx[1] == q + 1 && idx[2] == q + 2 && idx[3] == q && idx[4] == q + 2 && idx[5] == q + 3;
}

// The same for a batch of one quad whose indices start from its first vertex.
bool PlainCopy(const DrawVertex* p, const int* idx, const Image& image, SDL_Rect& src, SDL_Rect& dst) {
  return idx[0] == 0 && IsQuad(idx) && PlainQuad(p, image, src, dst);
}
}  // namespace

bool RenderDevice::CoversTarget(const DrawList& list) {
  if (list.batches().empty()) return false;
  const DrawList::Batch& b = list.batches().front();
  if (!b.image || b.blend != Blend::Alpha || b.clip || b.indexCount != 6 || b.firstIndex != 0) return false;
  const CachedTexture* t = TextureFor(*b.image);
  if (!t || !t->opaque) return false;
  const auto& idx = list.indices();
  const DrawVertex* v = list.vertices().data();
  // One upright rectangle (as DrawList makes it) reaching past every edge of the target.
  const DrawVertex& a = v[idx[0]];
  const DrawVertex& c = v[idx[2]];
  const DrawVertex& q1 = v[idx[1]];
  const DrawVertex& q3 = v[idx[5]];
  if (a.a != 255 || c.a != 255 || q1.a != 255 || q3.a != 255) return false;
  if (a.y != q1.y || c.x != q1.x || c.y != q3.y || a.x != q3.x) return false;
  const float x0 = std::min(a.x, c.x), x1 = std::max(a.x, c.x), y0 = std::min(a.y, c.y), y1 = std::max(a.y, c.y);
  return x0 <= 0.0f && y0 <= 0.0f && x1 >= static_cast<float>(width()) && y1 >= static_cast<float>(height());
}

void RenderDevice::Submit(const DrawList& list) {
  if (list.vertices().empty()) return;
  for (const auto& batch : list.batches()) {
    if (batch.indexCount == 0) continue;
    if (target_ && software_ && batch.image && batch.blend == Blend::Alpha) SubmitDirect(list, batch);
    else Draw(list, batch, batch.firstIndex, batch.indexCount);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (target_) SDL_SetClipRect(target_, nullptr);
}

void RenderDevice::SubmitDirect(const DrawList& list, const DrawList::Batch& batch) {
  const auto& v = list.vertices();
  const int* idx = list.indices().data();
  const std::size_t end = batch.firstIndex + batch.indexCount;
  std::size_t run = batch.firstIndex;  // start of the quads not drawn yet
  std::size_t i = batch.firstIndex;
  while (i < end) {
    SDL_Rect src, dst;
    const bool quad = end - i >= 6 && IsQuad(idx + i);
    if (!quad) {
      i += 3;
      continue;
    }
    if (!PlainQuad(&v[static_cast<std::size_t>(idx[i])], *batch.image, src, dst)) {
      i += 6;
      continue;
    }
    SDL_Surface* copy = CopyFor(*batch.image);
    if (!copy) {
      i += 6;
      continue;
    }
    if (i > run) Draw(list, batch, run, i - run);
    // Whatever the renderer still holds is drawn first.
    SDL_RenderFlush(renderer_);
    if (batch.clip) {
      const SDL_Rect r{batch.clip->x, batch.clip->y, batch.clip->w, batch.clip->h};
      SDL_SetClipRect(target_, &r);
    } else {
      SDL_SetClipRect(target_, nullptr);
    }
    SDL_BlitSurface(copy, &src, target_, &dst);
    i += 6;
    run = i;
  }
  if (end > run) Draw(list, batch, run, end - run);
}

void RenderDevice::Draw(const DrawList& list, const DrawList::Batch& batch, std::size_t firstIndex,
                        std::size_t indexCount) {
  const auto* base = reinterpret_cast<const unsigned char*>(list.vertices().data());
  const int stride = static_cast<int>(sizeof(DrawVertex));
  CachedTexture* cached = batch.image ? TextureFor(*batch.image) : nullptr;
  if (batch.image && !cached) return;
  SDL_Texture* texture = cached ? cached->texture : nullptr;
  if (batch.clip) {
    const SDL_Rect r{batch.clip->x, batch.clip->y, batch.clip->w, batch.clip->h};
    SDL_RenderSetClipRect(renderer_, &r);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  // Only the batch's own vertices go with the call: SDL looks at every vertex it is given.
  const int* first = list.indices().data() + firstIndex;
  const auto [lo, hi] = std::minmax_element(first, first + indexCount);
  rebased_.resize(indexCount);
  for (std::size_t i = 0; i < indexCount; ++i) rebased_[i] = first[i] - *lo;
  const unsigned char* at = base + static_cast<std::size_t>(*lo) * sizeof(DrawVertex);
  const int count = *hi - *lo + 1;
  SDL_BlendMode mode = ToSdl(batch.blend);
  // An opaque picture or fill at full alpha covers what is under it: a plain copy gives the same
  // pixels as blending and the software renderer does it several times faster.
  if ((!cached || cached->opaque) && batch.blend == Blend::Alpha &&
      FullAlpha(reinterpret_cast<const DrawVertex*>(at), count))
    mode = SDL_BLENDMODE_NONE;
  if (texture) SDL_SetTextureBlendMode(texture, mode);
  else SDL_SetRenderDrawBlendMode(renderer_, mode);
  if (software_ && texture && indexCount == 6) {
    SDL_Rect src, dst;
    if (PlainCopy(reinterpret_cast<const DrawVertex*>(at), rebased_.data(), *batch.image, src, dst)) {
      // SDL would find the rectangle in the triangles and make this same copy, at a cost. Its
      // geometry path leaves the last vertex colour on the texture: reset it.
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
      SDL_RenderCopy(renderer_, texture, &src, &dst);
      return;
    }
  }
  SDL_RenderGeometryRaw(renderer_, texture, reinterpret_cast<const float*>(at + offsetof(DrawVertex, x)), stride,
                        reinterpret_cast<const SDL_Color*>(at + offsetof(DrawVertex, r)), stride,
                        reinterpret_cast<const float*>(at + offsetof(DrawVertex, u)), stride, count,
                        rebased_.data(), static_cast<int>(indexCount), 4);
}

void RenderDevice::Evict() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > EVICT_AFTER_FRAMES && it->second.onlyCopy.expired()) {
      Release(it->second);
      it = textures_.erase(it);
      epoch_ = NewEpoch();
    } else {
      ++it;
    }
  }
}

void RenderDevice::Present() {
  SDL_RenderPresent(renderer_);
  ++frame_;
  DropPending();
  if (frame_ % 60 == 0) Evict();
}

std::unique_ptr<OffscreenDevice> OffscreenDevice::Create(int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    log::Error("renderer: cannot make a {}x{} offscreen surface: {}", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    log::Error("renderer: cannot make the software renderer: {}", SDL_GetError());
    SDL_FreeSurface(s);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return std::unique_ptr<OffscreenDevice>(new OffscreenDevice(s, r));
}

OffscreenDevice::~OffscreenDevice() {
  for (auto& [id, t] : textures_) Release(t);
  textures_.clear();
  SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  SDL_FreeSurface(surface_);
}

bool OffscreenDevice::SavePng(const std::string& path, std::string& error) const {
  // The picture is opaque: save it without the alpha channel the surface carries.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb) {
    error = SDL_GetError();
    return false;
  }
  const int rc = IMG_SavePNG(rgb, path.c_str());
  SDL_FreeSurface(rgb);
  if (rc != 0) {
    error = path + ": cannot write the PNG file (" + SDL_GetError() + ")";
    return false;
  }
  return true;
}

std::uint32_t OffscreenDevice::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  std::uint32_t argb;
  __builtin_memcpy(&argb, row + x * 4, 4);
  return (argb << 8) | (argb >> 24);
}

}  // namespace cp
