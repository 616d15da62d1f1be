#pragma once
// The fade through black between scenes, on the persistent object. Fading out shows a full-screen
// black picture (which also takes every touch, so nothing is pressed twice while the scene
// changes) and darkens it over DURATION; after the new scene has loaded it brightens again over
// DURATION and the picture goes. An animator with the triggers "fade_out" and "fade_in" plays the
// fades; "ScreenFader_Out" is its fully dark state.
#include <cstdint>
#include <functional>

#include "platform/scene/Behaviour.h"

namespace cp {
class Animator;
class Object;
}  // namespace cp

class ScreenFader : public cp::Behaviour {
 public:
  static ScreenFader* instance;
  static constexpr double DURATION = 0.37;
  static constexpr const char* OUT_STATE = "ScreenFader_Out";

  // The full-screen picture (switched on while faded or fading) and its animator.
  cp::Object* image = nullptr;
  cp::Animator* anim = nullptr;

  ~ScreenFader() override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Darkens the screen; `onComplete` runs DURATION later.
  void FadeOut(std::function<void()> onComplete);
  // Brightens it; after DURATION the picture goes and `onComplete` runs.
  void FadeIn(std::function<void()> onComplete);
  // Fades out, then loads the scene. A second call while a change is under way is ignored: the
  // scene loads once.
  void GotoScene(int sceneIndex);

  // The picture is on the screen.
  bool visible() const;
  // Touches go to the picture instead of the scene below.
  bool blocking() const;
  // A fade out has run (or is running) and no fade in has started since.
  bool fadedOut() const { return fadedOut_; }

 private:
  std::uint64_t seenLoads_ = 0;
  bool fadedOut_ = false;
  bool changing_ = false;
  // Fades that started later make an earlier one's completion moot.
  std::uint64_t fade_ = 0;
};
