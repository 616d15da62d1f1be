#include "chainpop/lib/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "chainpop/lib/Runner.h"
#include "chainpop/lib/XErrors.h"
#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/Engine.h"
#include "progress/CPlayerPrefs.h"

namespace chainpop {

namespace {

// Taken while the program's statics are set up, before main: the start of the process as near as
// the program can see it.
const auto PROCESS_START = std::chrono::steady_clock::now();
double firstFrameMs = 0.0;

bool KeyOf(SDL_Keycode code, cp::Key& key) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = cp::Key::Escape; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = cp::Key::Enter; return true;
    case SDLK_SPACE: key = cp::Key::Space; return true;
    case SDLK_LEFT: key = cp::Key::Left; return true;
    case SDLK_RIGHT: key = cp::Key::Right; return true;
    case SDLK_UP: key = cp::Key::Up; return true;
    case SDLK_DOWN: key = cp::Key::Down; return true;
    default: return false;
  }
}

// Window events queued between frames and fed to the input at the start of the next frame. A
// press and a release are never fed in the same frame, so a quick click is seen as a press in one
// frame and a release in the next, as on a phone. The input of a script, the bot or a replay comes
// first, on the window's screen size; the player's own clicks and keys are taken only when neither
// the bot nor a replay plays.
class WindowInput : public cp::InputSource {
 public:
  WindowInput(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

  void Drive(cp::InputSource* inner, bool player) {
    inner_ = inner;
    player_ = player;
  }

  // Reads the window's events; false when the window was closed (or destroyed from outside).
  bool Pump() {
    SDL_Event e;
    bool open = !XWindowLost();
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: open = false; break;
        // A phone sends the app events; a desktop window is minimised or hidden.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: background_ = true; break;
        case SDL_APP_DIDENTERFOREGROUND: background_ = false; break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: open = false; break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: background_ = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN: background_ = false; break;
            // The next frame's input takes the new size and the cameras refit to it.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              cp::log::Info("window: resized to {}x{}", e.window.data1, e.window.data2);
              break;
            default: break;
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT) queue_.push_back({Ev::Down, ToPixels(e.button.x, e.button.y), {}});
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT) queue_.push_back({Ev::Up, ToPixels(e.button.x, e.button.y), {}});
          break;
        case SDL_MOUSEMOTION: queue_.push_back({Ev::Move, ToPixels(e.motion.x, e.motion.y), {}}); break;
        case SDL_KEYDOWN: {
          cp::Key key;
          // A phone's back key may come as the scan code alone.
          if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) queue_.push_back({Ev::Key, {}, cp::Key::Escape});
          else if (!e.key.repeat && KeyOf(e.key.keysym.sym, key)) queue_.push_back({Ev::Key, {}, key});
          break;
        }
        default: break;
      }
    }
    return open && !XWindowLost();
  }

  // Whether the app is in the background (minimised, hidden, or sent there by the phone).
  bool background() const { return background_; }
  // Drops what was queued: a click made on the way to the background is not played on return.
  void DropQueued() { queue_.clear(); }

  void Sample(cp::Input& input, const cp::Scene& scene) override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    input.SetScreenSize(w, h);
    if (inner_) inner_->Sample(input, scene);
    if (!player_) {
      queue_.clear();
      return;
    }
    bool pressed = false;
    while (!queue_.empty()) {
      const Queued q = queue_.front();
      if (q.kind == Ev::Up && pressed) break;  // the release waits for the next frame
      queue_.pop_front();
      switch (q.kind) {
        case Ev::Down:
          input.PointerDown(q.at);
          pressed = true;
          break;
        case Ev::Up:
          input.PointerMove(q.at);
          input.PointerUp();
          break;
        case Ev::Move: input.PointerMove(q.at); break;
        case Ev::Key: input.KeyDown(q.key); break;
      }
    }
  }

 private:
  enum class Ev { Down, Up, Move, Key };
  struct Queued {
    Ev kind;
    cp::Vec2 at;
    cp::Key key;
  };
  // Window coordinates to renderer pixels (they differ on high-density screens).
  cp::Vec2 ToPixels(int x, int y) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    return {static_cast<float>(x) * static_cast<float>(pw) / static_cast<float>(ww > 0 ? ww : 1),
            static_cast<float>(y) * static_cast<float>(ph) / static_cast<float>(wh > 0 ? wh : 1)};
  }
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::deque<Queued> queue_;
  bool background_ = false;
  cp::InputSource* inner_ = nullptr;
  bool player_ = true;
};

// Notes the first frame that reaches the screen, and when each later one does.
class PresentingRenderer : public cp::SceneRenderer {
 public:
  PresentingRenderer(cp::RenderDevice& device, std::vector<double>& intervals)
      : cp::SceneRenderer(device), intervals_(intervals) {}
  void Draw(cp::Scene& scene) override {
    cp::SceneRenderer::Draw(scene);
    if (skipping()) return;
    const double now = MillisecondsSinceStart();
    if (firstFrameMs == 0.0) {
      firstFrameMs = now;
      cp::log::Info("window: first frame shown {:.0f} ms after start", firstFrameMs);
    }
    if (lastShownMs_ > 0.0 && scene.time() >= 1.0) {
      intervals_.push_back(now - lastShownMs_);
      if (now - lastShownMs_ > LATE_FRAME_MS) late_ = now - lastShownMs_;
    }
    lastShownMs_ = now;
  }
  // The time away in the background is no interval between frames.
  void ForgetLastFrame() { lastShownMs_ = 0.0; }
  // How late the frame just shown was (0 when on time), once.
  double TakeLate() {
    const double l = late_;
    late_ = 0.0;
    return l;
  }
  bool skipping() const { return skip_; }
  void Skip(bool s) {
    skip_ = s;
    SetSkip(s);
  }

 private:
  bool skip_ = false;
  std::vector<double>& intervals_;
  double lastShownMs_ = 0.0;
  double late_ = 0.0;
};

}  // namespace

double FirstFrameMilliseconds() { return firstFrameMs; }

double MillisecondsSinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - PROCESS_START).count();
}

ScreenshotSize ScreenshotSizeFor(const RunOptions& o, int screenW, int screenH) {
  const ScreenshotSize asked = o.width > 0 ? ScreenshotSize{o.width, o.height} : ScreenshotSize{SCREENSHOT_WIDTH, SCREENSHOT_HEIGHT};
  if (o.headless || screenW <= 0 || screenH <= 0) return asked;
  // The same shape when the window scaled to the picture's height is within two pixels of its width.
  const long long cross = static_cast<long long>(asked.width) * screenH - static_cast<long long>(asked.height) * screenW;
  if (std::llabs(cross) <= 2LL * screenH) return asked;
  return {screenW, screenH};
}

bool WriteScreenshot(cp::Engine& engine, const std::string& path, std::string& error, int width, int height) {
  const int w = width > 0 ? width : engine.input().screenWidth(), h = height > 0 ? height : engine.input().screenHeight();
  auto device = cp::OffscreenDevice::Create(w, h);
  if (!device) {
    error = std::string("cannot make the offscreen picture: ") + SDL_GetError();
    return false;
  }
  cp::SceneRenderer renderer(*device);
  renderer.Render(engine.scene());
  return device->SavePng(path, error);
}

struct GameWindow::Parts {
  SDL_Window* window = nullptr;
  std::unique_ptr<cp::RenderDevice> device;
  std::unique_ptr<WindowInput> input;
  // Whether the runner took the window's input into its own chain (Input()).
  bool inputTaken = false;
  std::vector<double> intervals;  // milliseconds between shown frames
};

FrameStats GameWindow::frames() const {
  FrameStats f;
  if (!parts_ || parts_->intervals.empty()) return f;
  std::vector<double> v = parts_->intervals;
  std::sort(v.begin(), v.end());
  const auto at = [&v](double q) { return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)]; };
  f.count = static_cast<int>(v.size());
  f.p50ms = at(0.5);
  f.p99ms = at(0.99);
  f.maxms = v.back();
  f.late = static_cast<int>(std::count_if(v.begin(), v.end(), [](double ms) { return ms > LATE_FRAME_MS; }));
  return f;
}

GameWindow::~GameWindow() {
  if (!parts_) return;
  parts_->input.reset();
  parts_->device.reset();
  if (parts_->window) SDL_DestroyWindow(parts_->window);
  SyncXErrors();
  delete parts_;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool GameWindow::Open(const RunOptions& options, std::string& error) {
  if (parts_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  parts_ = new Parts;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int width = options.width > 0 ? options.width : WINDOW_WIDTH;
  const int height = options.width > 0 ? options.height : WINDOW_HEIGHT;
  parts_->window = SDL_CreateWindow("chainpop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!parts_->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(parts_->window, std::min(180, width), std::min(320, height));
  cp::log::Info("window: opened at {:.0f} ms", MillisecondsSinceStart());
  CatchXWindowLoss(parts_->window);
  parts_->device = cp::RenderDevice::ForWindow(parts_->window, true);
  if (!parts_->device) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  parts_->input = std::make_unique<WindowInput>(parts_->window, parts_->device->sdl());
  cp::log::Info("window: renderer ready at {:.0f} ms", MillisecondsSinceStart());
  return true;
}

cp::InputSource& GameWindow::Input(cp::InputSource* inner, bool player) {
  parts_->input->Drive(inner, player);
  parts_->inputTaken = true;
  return *parts_->input;
}

int GameWindow::Run(cp::Engine& engine, const RunOptions& options) {
  if (!parts_ || !parts_->device) return 1;
  cp::RenderDevice& device = *parts_->device;
  WindowInput& input = *parts_->input;
  PresentingRenderer renderer(device, parts_->intervals);
  if (!parts_->inputTaken) engine.SetInputSource(&input);
  engine.SetDrawer(&renderer);
  const cp::Tick last = options.seconds ? cp::SecondsToTicks(*options.seconds) : -1;

  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 previous = SDL_GetPerformanceCounter();
  double owed = cp::FRAME_SECONDS;  // the first frame runs at once
  while (true) {
    if (!input.Pump()) break;
    if (input.background() != engine.scene().applicationPaused()) {
      SetApplicationPaused(engine, input.background());
      input.DropQueued();
      // Back from the background: the time away is not played as a burst of frames.
      previous = SDL_GetPerformanceCounter();
      owed = cp::FRAME_SECONDS;
      renderer.ForgetLastFrame();
    }
    if (engine.scene().applicationPaused()) {
      // No frames in the background: game time stands still until the window comes back.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    owed += static_cast<double>(now - previous) / frequency;
    previous = now;
    int due = static_cast<int>(owed / cp::FRAME_SECONDS);
    if (due > MAX_CATCH_UP_FRAMES) {
      // A stall (a dragged window, a slow machine): let the lost time go.
      due = MAX_CATCH_UP_FRAMES;
      owed = due * cp::FRAME_SECONDS;
    }
    if (due == 0) {
      // Early: wait for the next frame's moment (vsync usually does this in Present).
      const double wait = (cp::FRAME_SECONDS - owed) * 1000.0;
      if (wait > 1.5) SDL_Delay(static_cast<Uint32>(wait - 1.0));
      continue;
    }
    bool stop = false;
    for (int i = 0; i < due && !stop; ++i) {
      renderer.Skip(i + 1 < due);  // only the last of the catch-up frames is drawn
      const double began = MillisecondsSinceStart();
      engine.Step();
      if (const double late = renderer.TakeLate(); late > 0.0)
        cp::log::Info("window: frame at {:.2f} s shown {:.0f} ms after the one before; it took {:.1f} ms", engine.clock().Time(),
                      late, MillisecondsSinceStart() - began);
      owed -= cp::FRAME_SECONDS;
      stop = engine.scene().quitRequested() || (last >= 0 && engine.clock().Now() >= last);
    }
    if (stop) break;
  }
  if (XWindowLost()) {
    // Closed from outside: an end like a close, with the player's values kept.
    CPlayerPrefs::Save();
  }
  engine.SetDrawer(nullptr);
  engine.SetInputSource(nullptr);
  return 0;
}

int RunWindowed(cp::Engine& engine, const RunOptions& options) {
  GameWindow window;
  std::string error;
  if (!window.Open(options, error)) {
    std::fprintf(stderr, "chainpop: %s; run with --headless\n", error.c_str());
    return 1;
  }
  return window.Run(engine, options);
}

}  // namespace chainpop
