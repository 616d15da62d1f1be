#include "chainpop/lib/XErrors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>


#include "platform/core/Log.h"

// Only the X error codes and types are taken from Xlib (in this file alone: its macros are
// many); the handler is installed through the library SDL has loaded.
#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define CHAINPOP_HAS_X11 1
#endif

namespace chainpop {

namespace {

bool lost = false;

#ifdef CHAINPOP_HAS_X11
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler previous = nullptr;
Display* display = nullptr;
int (*syncDisplay)(Display*, Bool) = nullptr;

int OnXError(Display* display, XErrorEvent* event) {
  if (NoteXError(event->error_code)) return 0;
  return previous != nullptr ? previous(display, event) : 0;
}
#endif

}  // namespace

bool NoteXError(int errorCode) {
#ifdef CHAINPOP_HAS_X11
  if (lost) return true;
  if (errorCode != BadWindow && errorCode != BadDrawable) return false;
  lost = true;
  cp::log::Warn("window: destroyed from outside (X error {}); closing", errorCode);
  return true;
#else
  (void)errorCode;
  return false;
#endif
}

bool XWindowLost() { return lost; }

void ForgetXWindowLoss() { lost = false; }

void CatchXWindowLoss(SDL_Window* window) {
#ifdef CHAINPOP_HAS_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL loads Xlib itself; use the library it already has rather than link another.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  auto setHandler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetErrorHandler"));
  // Installed at every window opening: SDL may have unloaded and reloaded Xlib in between.
  syncDisplay = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(xlib, "XSync"));
  if (setHandler != nullptr) {
    const ErrorHandler before = setHandler(OnXError);
    if (before != OnXError) previous = before;
    display = info.info.x11.display;
  }
  dlclose(xlib);  // only drops the reference taken here: SDL keeps the library loaded
#endif
}

void SyncXErrors() {
#ifdef CHAINPOP_HAS_X11
  if (display != nullptr && syncDisplay != nullptr) syncDisplay(display, False);
  display = nullptr;
#endif
}

}  // namespace chainpop
