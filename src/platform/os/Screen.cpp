#include "platform/os/Screen.h"

#include <SDL.h>

namespace cp {

namespace {
bool keptOn = false;
}

void KeepScreenOn() {
  keptOn = true;
  // SDL lets the screen saver run by default once video starts; a later window start keeps
  // SDL's default unless asked again, so the hint carries the request over.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_DisableScreenSaver();
}

bool screenKeptOn() { return keptOn; }

}  // namespace cp
