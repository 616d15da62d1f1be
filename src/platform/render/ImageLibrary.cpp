// SDL2_image's functions the game uses, forwarded to the library opened on first use (see
// SharedLibrary.h): only a screenshot, a plot or a downloaded picture needs it.
#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/SharedLibrary.h"

namespace {

cp::SharedLibrary& Library() {
  static cp::SharedLibrary lib{"libSDL2_image-2.0.so.0", "libSDL2_image.so"};
  return lib;
}

template <typename F>
F* Resolve(const char* name) {
  F* fn = reinterpret_cast<F*>(Library().Symbol(name));
  if (fn == nullptr) SDL_SetError("SDL2_image is not available: %s", Library().error().c_str());
  return fn;
}

}  // namespace

extern "C" {

SDL_Surface* SDLCALL IMG_Load(const char* file) {
  static auto* fn = Resolve<decltype(IMG_Load)>("IMG_Load");
  return fn != nullptr ? fn(file) : nullptr;
}

SDL_Surface* SDLCALL IMG_LoadPNG_RW(SDL_RWops* src) {
  static auto* fn = Resolve<decltype(IMG_LoadPNG_RW)>("IMG_LoadPNG_RW");
  return fn != nullptr ? fn(src) : nullptr;
}

int SDLCALL IMG_SavePNG(SDL_Surface* surface, const char* file) {
  static auto* fn = Resolve<decltype(IMG_SavePNG)>("IMG_SavePNG");
  return fn != nullptr ? fn(surface, file) : -1;
}

}  // extern "C"
