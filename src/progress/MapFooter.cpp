/*
 * Moves the footer once, at its first frame, to a fixed position when the screen is tall enough.
 */
#include "progress/MapFooter.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

float MapFooter::Ratio(int screenWidth, int screenHeight) {
  if (screenWidth <= 0) return 0.0f;
  // Rounding happens before the comparison with 2: a 1080 by 2155 screen is 1.995, becomes 2.0 and
  // counts as tall.
  return std::round(static_cast<float>(screenHeight) / static_cast<float>(screenWidth) * 100.0f) / 100.0f;
}

void MapFooter::Start() {
  if (!rectTransform) rectTransform = object().Get<cp::ui::RectTransform>();
  const cp::Input& in = scene().input();
  const float ratio = Ratio(in.screenWidth(), in.screenHeight());
  cp::log::Info("TileManHInh{}", ratio);
  if (ratio >= 2.0f && rectTransform) rectTransform->anchoredPosition = tallPosition;
}
