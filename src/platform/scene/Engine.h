#pragma once
// The engine: the clock, the random source, input and the scene, and the frame that runs them
// in a fixed order, the same in a window and headless.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace cp {

// Feeds the frame's input: window events, or a script.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Sample(Input& input, const Scene& scene) = 0;
};

// Draws a frame (nothing draws headless).
class FrameDrawer {
 public:
  virtual ~FrameDrawer() = default;
  virtual void Draw(Scene& scene) = 0;
};

class Engine {
 public:
  explicit Engine(std::uint64_t seed = 1);

  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Scene& scene() { return scene_; }

  void SetInputSource(InputSource* source) { inputSource_ = source; }
  void SetDrawer(FrameDrawer* drawer) { drawer_ = drawer; }
  // Called at the end of every frame, after drawing (dumps, screenshots, tests).
  void OnFrameEnd(std::function<void(Engine&)> callback) { frameEnd_.push_back(std::move(callback)); }

  // Runs one frame. The first call runs frame 0 at time 0; each later call advances one tick.
  void Step();
  // Runs frames until game time reaches `seconds` (that frame included).
  void RunUntil(double seconds);
  // Runs frames until `condition()` holds, for at most `maxSeconds` of game time; whether it held.
  template <typename F>
  bool RunUntil(F condition, double maxSeconds) {
    const double end = clock_.Time() + maxSeconds;
    while (clock_.Time() < end) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }
  bool started() const { return started_; }

 private:
  Clock clock_;
  Random random_;
  Input input_;
  Scene scene_;
  InputSource* inputSource_ = nullptr;
  FrameDrawer* drawer_ = nullptr;
  std::vector<std::function<void(Engine&)>> frameEnd_;
  bool started_ = false;
};

}  // namespace cp
