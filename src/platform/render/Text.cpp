/*
 * Draws lines of text into pictures and keeps the recent ones. Render looks in the cache first,
 * and on a miss calls RenderNow, or RenderLater when drawing on demand is on; both get their fonts
 * from FontFor, which starts the font library on first use. Fonts, pictures and the record of
 * reported failures share one Library. Measure and LineHeight read the same fonts but fall back to
 * estimates without one.
 */
#include "platform/render/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/core/Log.h"

namespace cp::text {

namespace {

// Fonts and text pictures are assets of the process: opened once, kept for the run.
struct Library {
  std::string dir = "/usr/share/fonts/truetype/dejavu";
  bool initTried = false, initOk = false;
  // A null font records a failed opening, so the file is not tried again for that key.
  std::map<std::tuple<int, int, int>, TTF_Font*> fonts;  // style, size, outline
  std::map<int, bool> missingReported;
  using Key = std::string;
  // Most recently used first. The index points into this list, which works because list iterators
  // stay valid when other entries are moved or removed.
  std::list<std::pair<Key, std::shared_ptr<const Image>>> lru;
  std::unordered_map<Key, decltype(lru)::iterator> index;

  // Closed at the end of the program, so leak checkers see a clean exit.
  ~Library() {
    for (auto& [key, font] : fonts)
      if (font) TTF_CloseFont(font);
    if (initOk && TTF_WasInit()) TTF_Quit();
  }
};

Library& Lib() {
  static Library lib;
  return lib;
}

constexpr std::size_t CACHE_LIMIT = 600;

const char* FileOf(FontStyle s) {
  switch (s) {
    case FontStyle::Regular: return "DejaVuSans.ttf";
    case FontStyle::Bold: return "DejaVuSans-Bold.ttf";
    case FontStyle::CondensedBold: return "DejaVuSansCondensed-Bold.ttf";
  }
  return "DejaVuSans.ttf";
}

TTF_Font* FontFor(FontStyle style, int size, int outline) {
  Library& lib = Lib();
  if (!lib.initTried) {
    lib.initTried = true;
    lib.initOk = TTF_WasInit() || TTF_Init() == 0;
    if (!lib.initOk) log::Error("text: cannot start the font library: {}", TTF_GetError());
  }
  if (!lib.initOk) return nullptr;
  // Clamped before the key is made, so sizes 400 and 500 share one font.
  size = std::clamp(size, 4, 400);
  const auto key = std::make_tuple(static_cast<int>(style), size, outline);
  auto it = lib.fonts.find(key);
  if (it != lib.fonts.end()) return it->second;
  const std::string path = lib.dir + "/" + FileOf(style);
  TTF_Font* f = TTF_OpenFont(path.c_str(), size);
  if (!f) {
    if (!lib.missingReported[static_cast<int>(style)]) {
      lib.missingReported[static_cast<int>(style)] = true;
      log::Error("text: {}: cannot open the font ({}); text of this style is not drawn", path, TTF_GetError());
    }
  } else {
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
  }
  lib.fonts[key] = f;
  return f;
}

std::shared_ptr<Image> FromSurface(SDL_Surface* s, const std::string& name) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return nullptr;
  auto img = std::make_shared<Image>(rgba->w, rgba->h, name);
  // Row by row, because the surface's pitch may be wider than its width times four bytes.
  for (int y = 0; y < rgba->h; ++y)
    __builtin_memcpy(&img->at(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                     static_cast<std::size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return img;
}


// The picture of one line, drawn now.
std::shared_ptr<Image> RenderNow(const std::string& utf8, const TextKey& key) {
  TTF_Font* fill = FontFor(key.style, key.pixelSize, 0);
  if (!fill) return nullptr;
  SDL_Surface* fg = TTF_RenderUTF8_Blended(fill, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!fg) return nullptr;
  std::shared_ptr<Image> img;
  if (key.outline > 0) {
    TTF_Font* outl = FontFor(key.style, key.pixelSize, key.outline);
    SDL_Surface* bg = outl ? TTF_RenderUTF8_Blended(outl, utf8.c_str(), SDL_Color{0, 0, 0, 255}) : nullptr;
    if (bg) {
      SDL_SetSurfaceBlendMode(fg, SDL_BLENDMODE_BLEND);
      // The outlined text is larger by the outline on each side, so with outline 2 the white text
      // goes at (2, 2) to sit centred on it.
      SDL_Rect dst{key.outline, key.outline, fg->w, fg->h};
      SDL_Surface* bg32 = SDL_ConvertSurfaceFormat(bg, SDL_PIXELFORMAT_RGBA32, 0);
      if (bg32) {
        SDL_BlitSurface(fg, nullptr, bg32, &dst);
        img = FromSurface(bg32, utf8);
        SDL_FreeSurface(bg32);
      }
      SDL_FreeSurface(bg);
    }
  }
  // Without the outlined font or its surface, the plain white text is used.
  if (!img) img = FromSurface(fg, utf8);
  SDL_FreeSurface(fg);
  return img;
}

// The same picture with its size worked out now (the text laid out, as drawing would) and its
// pixels drawn when first read; null where drawing would give nothing (no font, zero width).
std::shared_ptr<Image> RenderLater(const std::string& utf8, const TextKey& key) {
  TTF_Font* fill = FontFor(key.style, key.pixelSize, 0);
  if (!fill) return nullptr;
  // An outlined picture is as large as the outlined text (drawing falls back to the plain text
  // without the outlined font).
  TTF_Font* sized = key.outline > 0 ? FontFor(key.style, key.pixelSize, key.outline) : nullptr;
  if (!sized) sized = fill;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(sized, utf8.c_str(), &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  // Text and key are captured by value because this runs after the call has returned. The buffer
  // is sized for w by h pixels, so a picture of another size is not copied.
  return std::make_shared<Image>(w, h, utf8, [utf8, key, w, h](std::uint32_t* out) {
    const auto img = RenderNow(utf8, key);
    if (img && img->width() == w && img->height() == h)
      __builtin_memcpy(out, img->pixels(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  });
}

bool renderOnDemand = false;

}  // namespace

void SetRenderOnDemand(bool onDemand) { renderOnDemand = onDemand; }

// Set it before any font is asked for: FontFor's key has no directory in it, so fonts already
// opened, or failed, stay as they are.
void SetFontDirectory(const std::string& dir) { Lib().dir = dir; }

bool Available(FontStyle style) { return FontFor(style, 16, 0) != nullptr; }

std::shared_ptr<const Image> Render(const std::string& utf8, const TextKey& key) {
  if (utf8.empty()) return nullptr;
  Library& lib = Lib();
  // The text comes last, so a bar inside it cannot be mistaken for a separator: bold, size 32,
  // outline 2 and the text Hi give 1|32|2|Hi.
  const std::string cacheKey = std::to_string(static_cast<int>(key.style)) + "|" + std::to_string(key.pixelSize) + "|" +
                               std::to_string(key.outline) + "|" + utf8;
  if (auto it = lib.index.find(cacheKey); it != lib.index.end()) {
    lib.lru.splice(lib.lru.begin(), lib.lru, it->second);
    return it->second->second;
  }
  std::shared_ptr<Image> img = renderOnDemand ? RenderLater(utf8, key) : RenderNow(utf8, key);
  if (!img) return nullptr;
  lib.lru.emplace_front(cacheKey, img);
  lib.index[cacheKey] = lib.lru.begin();
  // The least recently used go first; the new picture is at the front. The index entry is erased
  // before the list entry that holds its key. A picture dropped here lives on while a caller still
  // holds it.
  while (lib.lru.size() > CACHE_LIMIT) {
    lib.index.erase(lib.lru.back().first);
    lib.lru.pop_back();
  }
  return img;
}

Vec2 Measure(const std::string& utf8, FontStyle style, int pixelSize) {
  TTF_Font* f = FontFor(style, pixelSize, 0);
  // The estimate counts bytes, not characters: 5 bytes at size 20 give 55 by 24.
  if (!f) return {0.55f * static_cast<float>(pixelSize * static_cast<int>(utf8.size())), 1.2f * static_cast<float>(pixelSize)};
  int w = 0, h = 0;
  if (!utf8.empty()) TTF_SizeUTF8(f, utf8.c_str(), &w, &h);
  else h = TTF_FontHeight(f);
  return {static_cast<float>(w), static_cast<float>(h)};
}

int LineHeight(FontStyle style, int pixelSize) {
  TTF_Font* f = FontFor(style, pixelSize, 0);
  return f ? TTF_FontHeight(f) : pixelSize * 6 / 5;
}

}  // namespace cp::text
