#include "shell/ScreenFader.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "util/CUtils.h"
#include "util/Timer.h"

ScreenFader* ScreenFader::instance = nullptr;

ScreenFader::~ScreenFader() {
  if (instance == this) instance = nullptr;
}

void ScreenFader::Awake() {
  instance = this;
  seenLoads_ = scene().sceneLoads();
  if (image && !anim) anim = image->Get<cp::Animator>();
}

void ScreenFader::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ScreenFader::Update() {
  if (scene().sceneLoads() == seenLoads_) return;
  seenLoads_ = scene().sceneLoads();
  changing_ = false;
  // The animator may still be a frame short of its dark state when the load comes: what counts
  // is that a fade out ran and no fade in has started.
  if (fadedOut_ || (anim && anim->IsInState(OUT_STATE))) FadeIn(nullptr);
}

void ScreenFader::FadeOut(std::function<void()> onComplete) {
  if (anim) anim->SetTrigger("fade_out");
  if (image) image->SetActive(true);
  fadedOut_ = true;
  const std::uint64_t fade = ++fade_;
  Timer::Schedule(*this, DURATION, [this, fade, done = std::move(onComplete)] {
    if (fade == fade_ && done) done();
  });
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
  if (anim) anim->SetTrigger("fade_in");
  fadedOut_ = false;
  const std::uint64_t fade = ++fade_;
  Timer::Schedule(*this, DURATION, [this, fade, done = std::move(onComplete)] {
    if (fade != fade_) return;
    if (image) image->SetActive(false);
    if (done) done();
  });
}

void ScreenFader::GotoScene(int sceneIndex) {
  // A scene that is not there would leave the screen black and every touch taken for good.
  if (!scene().HasScene(sceneIndex)) {
    cp::log::Error("ScreenFader: no scene with index {}", sceneIndex);
    return;
  }
  if (changing_) return;
  changing_ = true;
  FadeOut([this, sceneIndex] { CUtils::LoadScene(scene(), sceneIndex, false); });
}

bool ScreenFader::visible() const { return image && !image->destroyed() && image->activeInHierarchy(); }

bool ScreenFader::blocking() const {
  if (!visible()) return false;
  const auto* picture = image->Get<cp::ui::Graphic>();
  return picture && picture->raycastTarget;
}
