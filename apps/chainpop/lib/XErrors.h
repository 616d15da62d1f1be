#pragma once
// Under X11, a window destroyed from outside the game (by another client or the window manager)
// makes the next request on it fail with BadWindow, and Xlib's own handler ends the process at
// once with status 1, losing what the player did. With the catcher installed such errors are
// noted instead, and the window loop treats them as a close.
struct SDL_Window;

namespace chainpop {

// Installs the catcher when `window` is an X11 window; does nothing elsewhere.
void CatchXWindowLoss(SDL_Window* window);
// Waits for the X server to answer what was sent so far, so that the errors of a window's
// teardown reach the catcher: call it after destroying the window, before SDL quits video (which
// puts Xlib's own handler back before closing the display).
void SyncXErrors();
// Whether an X error said the window (or what is drawn into it) is gone.
bool XWindowLost();
// What the catcher does with an X error code: true when the error is the window's loss (BadWindow,
// BadDrawable), or any error once the window is lost, which is then ignored; false when it goes
// on to Xlib's own handler.
bool NoteXError(int errorCode);
// Forgets a loss (tests).
void ForgetXWindowLoss();

}  // namespace chainpop
