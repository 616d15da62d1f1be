// Drawing cost with SDL's software renderer at 720 × 1280: 300 rolling balls (every ball turning
// in 3D each frame, marks and all) plus the interface of a level (panels, texts, buttons, a bar),
// against SDL's own floor for such a frame: a clear and 300 plain alpha copies of a ball-sized
// picture. BM_FrameOverFloor draws the two in turns and prints their ratio, so the machine's load
// weighs on both alike.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "content/art/Art.h"
#include "platform/render/PixelFrames.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace {

namespace art = content::art;
constexpr int W = 720, H = 1280;
constexpr int BALLS = 300;
constexpr float BALL_RADIUS = 0.26f;

// 300 balls in a 15 × 20 block over the board.
cp::Vec3 BallPosition(int i) {
  return {-3.3f + 0.47f * static_cast<float>(i % 15), -4.6f + 0.47f * static_cast<float>(i / 15), 0.0f};
}

cp::Object& Element(cp::Scene& s, cp::Object& parent, cp::Vec2 anchor, cp::Vec2 pos, cp::Vec2 size) {
  cp::Object& o = s.CreateObject("e", &parent);
  o.Add<cp::ui::RectTransform>(anchor, pos, size);
  return o;
}

// A level's interface: the top bar with score, level and a bar, and a row of booster buttons.
void BuildHud(cp::Scene& s) {
  cp::Object& canvas = s.CreateObject("Canvas");
  canvas.Add<cp::ui::Canvas>();
  cp::Object& top = Element(s, canvas, {0.5f, 1.0f}, {0.0f, -70.0f}, {700.0f, 120.0f});
  top.Add<cp::ui::Image>(art::Panel()).type = cp::ui::Image::Type::Sliced;
  Element(s, top, {0.0f, 0.5f}, {130.0f, 20.0f}, {220.0f, 50.0f}).Add<cp::ui::Text>("12 480", 40).outline = 2.0f;
  Element(s, top, {0.0f, 0.5f}, {130.0f, -26.0f}, {220.0f, 36.0f}).Add<cp::ui::Text>("Level 17", 26);
  cp::Object& bar = Element(s, top, {0.5f, 0.5f}, {120.0f, 10.0f}, {240.0f, 30.0f});
  bar.Add<cp::ui::Image>(art::ProgressFrame()).type = cp::ui::Image::Type::Sliced;
  auto& fill = Element(s, bar, {0.5f, 0.5f}, {0.0f, 0.0f}, {230.0f, 22.0f}).Add<cp::ui::Image>(art::ProgressFill());
  fill.type = cp::ui::Image::Type::Filled;
  fill.fillAmount = 0.6f;
  for (int i = 0; i < 3; ++i)
    Element(s, top, {0.5f, 0.5f}, {60.0f + 60.0f * static_cast<float>(i), -30.0f}, {40.0f, 40.0f})
        .Add<cp::ui::Image>(art::StarSprite(i < 2));
  for (int i = 0; i < 4; ++i) {
    cp::Object& b = Element(s, canvas, {0.5f, 0.0f}, {-255.0f + 170.0f * static_cast<float>(i), 60.0f}, {150.0f, 80.0f});
    b.Add<cp::ui::Image>(art::Button(static_cast<art::ButtonColor>(i))).type = cp::ui::Image::Type::Sliced;
    Element(s, b, {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 70.0f}).Add<cp::ui::Text>("x" + std::to_string(i + 1), 30).outline = 2.0f;
  }
}

struct Board {
  explicit Board(bool backdrop) {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    art::Preload();
    device = cp::OffscreenDevice::Create(W, H);
    engine.input().SetScreenSize(W, H);
    cp::Scene& s = engine.scene();
    cp::Object& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.Add<cp::Camera>();
    if (backdrop) {
      cp::Object& b = s.CreateObject("Backdrop");
      b.SetPosition({0.0f, 0.0f, 20.0f});
      b.Add<cp::SpriteRenderer>(art::Backdrop(0));
    }
    for (int i = 0; i < BALLS; ++i) {
      cp::Object& ball = s.CreateObject("Ball");
      ball.SetPosition(BallPosition(i));
      ball.Add<cp::MeshRenderer>(art::BallMaterial(i % 6)).radius = BALL_RADIUS;
      balls.push_back(&ball);
    }
    BuildHud(s);
    engine.Step();
  }
  // One frame: every ball rolls a little, the frame is collected and drawn.
  void Frame() {
    for (std::size_t i = 0; i < balls.size(); ++i) {
      const float a = 0.05f + 0.001f * static_cast<float>(i);
      const cp::Vec3 axis = glm::normalize(cp::Vec3(std::cos(a * 40.0f), std::sin(a * 40.0f), 0.0f));
      balls[i]->SetRotation(glm::normalize(glm::angleAxis(a, axis) * balls[i]->rotation()));
    }
    cp::SceneRenderer renderer(*device);
    renderer.Render(engine.scene());
    device->Present();
  }
  cp::Engine engine;
  std::unique_ptr<cp::OffscreenDevice> device;
  std::vector<cp::Object*> balls;
};

// SDL's floor on the board's own surface: the clear and 300 plain alpha copies of a ball's body
// made at its drawn size, where the board's balls are. Nothing of ours but the setting up.
struct Floor {
  explicit Floor(Board& board) : renderer(board.device->sdl()) {
    const cp::Material& m = art::BallMaterial(2);
    const int d = static_cast<int>(std::lround(2.0f * BALL_RADIUS * 100.0f));
    const cp::Image* body = cp::frames::Resized(*m.body.image, m.body.rect, d, d);
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(d) * static_cast<std::size_t>(d));
    SDL_ConvertPixels(d, d, SDL_PIXELFORMAT_RGBA32, body->pixels(), d * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), d * 4);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, d, d);
    SDL_UpdateTexture(texture, nullptr, argb.data(), d * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (int i = 0; i < BALLS; ++i) {
      const cp::Vec3 p = BallPosition(i);
      rects.push_back({static_cast<int>(std::lround(p.x * 100.0f + W / 2.0f)) - d / 2,
                       static_cast<int>(std::lround(H / 2.0f - p.y * 100.0f)) - d / 2, d, d});
    }
  }
  ~Floor() { SDL_DestroyTexture(texture); }
  void Frame() {
    SDL_SetRenderDrawColor(renderer, 0x10, 0x18, 0x30, 0xFF);
    SDL_RenderClear(renderer);
    for (const SDL_Rect& r : rects) SDL_RenderCopy(renderer, texture, nullptr, &r);
    SDL_RenderPresent(renderer);
  }
  SDL_Renderer* renderer;
  SDL_Texture* texture;
  std::vector<SDL_Rect> rects;
};

// Boards are made once and kept: the frames measured are those of a game that has been drawing for
// a while (pictures made and uploaded), not its first.
Board& TheBoard(bool backdrop) {
  static Board* boards[2] = {nullptr, nullptr};
  Board*& b = boards[backdrop ? 1 : 0];
  if (!b) {
    b = new Board(backdrop);
    for (int i = 0; i < 150; ++i) b->Frame();
  }
  return *b;
}

void BM_RollingBallsAndHud(benchmark::State& state) {
  Board& board = TheBoard(false);
  for (auto _ : state) board.Frame();
  cp::DrawList list;
  cp::SceneRenderer::BuildFrame(board.engine.scene(), W, H, list, true);
  state.counters["quads"] = static_cast<double>(list.quadCount());
  state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_RollingBallsAndHud)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RollingBallsAndHudOnBackdrop(benchmark::State& state) {
  Board& board = TheBoard(true);
  for (auto _ : state) board.Frame();
}
BENCHMARK(BM_RollingBallsAndHudOnBackdrop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SdlFloor(benchmark::State& state) {
  Floor floor(TheBoard(false));
  for (auto _ : state) floor.Frame();
}
BENCHMARK(BM_SdlFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The board's frame and the floor in turns; ratio = frame time / floor time.
void BM_FrameOverFloor(benchmark::State& state) {
  Board& board = TheBoard(false);
  Floor floor(board);
  using Clock = std::chrono::steady_clock;
  Clock::duration frames{}, floors{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    floor.Frame();
    const auto t1 = Clock::now();
    board.Frame();
    frames += Clock::now() - t1;
    floors += t1 - t0;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = std::chrono::duration<double, std::milli>(floors).count() / n;
  state.counters["frame_ms"] = std::chrono::duration<double, std::milli>(frames).count() / n;
  state.counters["ratio"] = std::chrono::duration<double>(frames) / std::chrono::duration<double>(floors);
}
BENCHMARK(BM_FrameOverFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Only collecting the frame's quads (no drawing): the engine's share of a frame.
void BM_CollectFrame(benchmark::State& state) {
  Board& board = TheBoard(true);
  cp::DrawList list;
  for (auto _ : state) {
    cp::SceneRenderer::BuildFrame(board.engine.scene(), W, H, list, true);
    benchmark::DoNotOptimize(list.vertices().data());
  }
}
BENCHMARK(BM_CollectFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
