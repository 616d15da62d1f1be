/*
 * Start derives the aspect limits, then every Update recomputes the size from the current screen
 * and writes it to the rectangle. The proportions are clamped to the range, and the matched side
 * shrinks when the screen lies beyond the limit at which the rectangle would no longer fit.
 */
#include "shell/fitting/LimitRectSize.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

void LimitRectSize::Start() {
  if (!rectTransform) rectTransform = object().Get<cp::ui::RectTransform>();
  matchWidth = matchWidthHeight == 0;
  if (landscape) {
    minAspect = minWidth / std::max(minHeight, maxHeight);
    maxAspect = maxWidth / std::min(minHeight, maxHeight);
  } else {
    minAspect = minHeight / std::max(minWidth, maxWidth);
    maxAspect = maxHeight / std::min(minWidth, maxWidth);
  }
}

void LimitRectSize::Update() {
  const cp::Input& in = scene().input();
  Limit(in.screenWidth(), in.screenHeight());
  if (auto* rt = rectTransform.get()) rt->SetSize({width, height});
}

void LimitRectSize::Limit(int screenW, int screenH) {
  // At least one pixel each way keeps the aspect's division away from zero.
  const float W = static_cast<float>(std::max(1, screenW)), H = static_cast<float>(std::max(1, screenH));
  aspect = landscape ? W / H : H / W;
  const float c = std::clamp(aspect, std::min(minAspect, maxAspect), std::max(minAspect, maxAspect));
  float w, h;
  if (landscape) {
    if (matchWidth) {
      w = minWidth;
      if (aspect > maxAspect) w *= maxAspect / aspect;
      h = w / c;
    } else {
      h = minHeight;
      if (aspect < minAspect) h *= aspect / minAspect;
      w = c * h;
    }
  } else {
    if (matchWidth) {
      w = minWidth;
      // With the default range, a 1080 × 1440 screen has aspect 1.333 against a least 1.778, so
      // the width drops from 720 to 540 and the height becomes 960.
      if (aspect < minAspect) w *= aspect / minAspect;
      h = c * w;
    } else {
      h = minHeight;
      if (aspect > maxAspect) h *= maxAspect / aspect;
      w = h / c;
    }
  }
  width = w;
  height = h;
}
