/*
 * Computes the screen's height to width ratio in whole hundredths once at Start and passes it to
 * the subclass's Adjust, which moves or stretches its element from a ratio of 200 upwards. Below
 * 200 the elements stay as they were laid out.
 */
#include "shell/fitting/TallScreen.h"

#include <cstdint>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

int ScreenRatioHundredths(int w, int h) {
  if (w <= 0 || h <= 0) return 0;
  // In integers, so that a ratio that is exactly half a hundredth rounds the same on every machine.
  const std::int64_t num = std::int64_t{100} * h, den = w;
  std::int64_t q = num / den;
  const std::int64_t twice = 2 * (num % den);
  // An exact half goes to the even neighbour: 200 × 401 gives 200.5 and stays at 200, while 200 ×
  // 403 gives 201.5 and becomes 202.
  if (twice > den || (twice == den && q % 2 != 0)) ++q;
  return static_cast<int>(q);
}

void TallScreenAdjustment::Start() {
  if (!rectTransform) rectTransform = object().Get<cp::ui::RectTransform>();
  const int r = ScreenRatioHundredths(scene().input().screenWidth(), scene().input().screenHeight());
  cp::log::Info("TileManHInh{}", static_cast<double>(r) / 100.0);
  Adjust(r);
}

float TallScreenAdjustment::tile() const {
  return static_cast<float>(ScreenRatioHundredths(scene().input().screenWidth(), scene().input().screenHeight())) /
         100.0f;
}

void TallScreenAdjustment::MoveTo(float x, float y) {
  if (auto* rt = rectTransform.get()) {
    rt->SetLocalPosition({x, y});
  } else {
    object().SetLocalPosition({x, y, 0.0f});
  }
}

void Headerinmain::Adjust(int r) {
  // A 1080 × 2400 screen gives 222 and takes the first position; 1080 × 2160 gives exactly 200 and
  // takes the second.
  if (r > 200) MoveTo(0.0f, 632.0f);
  else if (r == 200) MoveTo(0.0f, 580.0f);
}

void footerinmain::Adjust(int r) {
  if (r > 200) MoveTo(0.0f, -641.0f);
  else if (r == 200) MoveTo(0.0f, -595.0f);
}

void homebg::Adjust(int r) {
  // This adds to the current scale instead of setting it, so each further call would stretch the
  // background again.
  if (r >= 200) object().SetLocalScale(object().localScale() + cp::Vec3(0.0f, 0.2f, 0.0f));
}

void logox::Adjust(int r) {
  if (r >= 200) MoveTo(0.0f, 420.0f);
}

void nuthome::Adjust(int r) {
  if (r >= 200) MoveTo(-191.0f, -460.0f);
}
