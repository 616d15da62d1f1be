#pragma once
// The windowed front end: opens a portrait window (540 × 960 or --size, resizable, or the whole
// screen; the game refits to every new size),
// feeds its events as input (the mouse is the finger, Escape is the back key), draws each frame
// with vsync and paces the frames at 60 a second of real time, catching up a few frames at most
// after a stall. Closing the window ends the run cleanly.
#include <string>

#include "chainpop/lib/Options.h"

namespace cp {
class Engine;
class InputSource;
}

namespace chainpop {

inline constexpr int WINDOW_WIDTH = 540;
inline constexpr int WINDOW_HEIGHT = 960;
// After a stall the loop runs at most this many frames at once and lets the rest of the time go.
inline constexpr int MAX_CATCH_UP_FRAMES = 4;

// Wall-clock intervals between the frames shown in a window, from the first second of game time
// on (start-up is measured separately). `late` counts intervals longer than LATE_FRAME_MS.
struct FrameStats {
  int count = 0;
  double p50ms = 0.0, p99ms = 0.0, maxms = 0.0;
  int late = 0;
};
inline constexpr double LATE_FRAME_MS = 25.0;  // a frame shown a whole 60 Hz period too late

// The window and its renderer. Open it early: the game builds its first scene while the window
// system starts up.
class GameWindow {
 public:
  GameWindow() = default;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  ~GameWindow();

  // Opens the window and its renderer; false with the reason in `error`.
  bool Open(const RunOptions& options, std::string& error);
  // The window's input with `inner` (a script, the bot, a replay, or none) sampled first; the
  // player's clicks and keys count only with `player`. After Open; the source to give the engine,
  // or to record. Without it, Run feeds the engine the player's input alone.
  cp::InputSource& Input(cp::InputSource* inner, bool player);
  // Runs frames until the window closes, the game quits or the time limit passes. Returns the
  // exit code.
  int Run(cp::Engine& engine, const RunOptions& options);
  // The intervals of the frames the last Run showed.
  FrameStats frames() const;

 private:
  struct Parts;
  Parts* parts_ = nullptr;
};

// Open and Run in one (a message on stderr and exit code 1 when no window can open).
int RunWindowed(cp::Engine& engine, const RunOptions& options);

// Milliseconds from the start of the process to the first frame shown in the window (0 before).
double FirstFrameMilliseconds();
// Milliseconds since the start of the process (start-up timing in the log).
double MillisecondsSinceStart();

// Size of the picture that --screenshot writes unless --size gives one (the designed 720 × 1280
// virtual pixels of a 9:16 screen), headless and in a window alike.
inline constexpr int SCREENSHOT_WIDTH = 720;
inline constexpr int SCREENSHOT_HEIGHT = 1280;

struct ScreenshotSize {
  int width, height;
};
// The picture's size for a run whose screen is now w × h pixels: --size, else 720 × 1280; a
// window resized by hand to another shape than that is pictured at its own size, since the game
// is laid out for its shape.
ScreenshotSize ScreenshotSizeFor(const RunOptions& options, int screenW, int screenH);

// Draws the engine's current frame with SDL's software renderer into memory, at the given size
// (the input's screen size when 0), and writes it as a PNG. Needs no display. False with the
// reason in `error`.
bool WriteScreenshot(cp::Engine& engine, const std::string& path, std::string& error, int width = 0, int height = 0);

}  // namespace chainpop
