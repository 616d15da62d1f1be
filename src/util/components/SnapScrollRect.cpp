/*
 * Turns a drag or a page request into a target page per axis, then eases the view towards it frame
 * by frame. EndDrag and GoToPage set the page and its glide flag; LateUpdate moves the position
 * and clears the flags on landing. The page index changes at once, so indicators, label and
 * onPageChanged run ahead of the movement.
 */
#include "util/components/SnapScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"

void SnapScrollRect::Start() {
  const cp::Vec2 at = normalizedPosition();
  pageX_ = NearestPage(at.x);
  pageY_ = NearestPage(at.y);
  ShowPage();
}

float SnapScrollRect::PagePoint(int page) const {
  const int n = PageCount();
  // Three pages sit at 0, 0.5 and 1; a single page would divide by zero.
  return n > 1 ? static_cast<float>(page) / static_cast<float>(n - 1) : 0.0f;
}

int SnapScrollRect::NearestPage(float position) const {
  const int n = PageCount();
  if (n == 1) return 0;
  // Clamped because the position may lie outside 0 to 1. With four pages, 0.4 gives 1.2, so page
  // 1.
  return std::clamp(static_cast<int>(std::lround(position * static_cast<float>(n - 1))), 0, n - 1);
}

int SnapScrollRect::PageAfterFling(float position, float velocity) const {
  // Faster flings go further: one page more at 100 px/s, two at 400, three at 900...
  int k = static_cast<int>(std::sqrt(std::abs(velocity))) / 10;
  // Content flung towards positive x or y shows the pages before.
  if (velocity > 0.0f) k = -k;
  // With four pages, position 0.35 and velocity -450: nearest page 1, two further, so page 3.
  return std::clamp(NearestPage(position) + k, 0, PageCount() - 1);
}

void SnapScrollRect::EndDrag() {
  ScrollRect::EndDrag();
  const cp::Vec2 at = normalizedPosition(), v = velocity();
  const int beforeX = pageX_, beforeY = pageY_;
  if (snapInHorizontal) pageX_ = PageAfterFling(at.x, v.x);
  if (snapInVertical) pageY_ = PageAfterFling(at.y, v.y);
  glideX_ = snapInHorizontal;
  glideY_ = snapInVertical;
  ShowPage();
  if (pageX_ != beforeX || pageY_ != beforeY) onPageChanged.Raise(snapInHorizontal ? pageX_ : pageY_);
}

void SnapScrollRect::LateUpdate() {
  if (dragging() || !gliding()) return;
  const cp::Vec2 at = normalizedPosition();
  // An axis that is not gliding targets its own position and so stays put.
  const cp::Vec2 target{glideX_ ? PagePoint(pageX_) : at.x, glideY_ ? PagePoint(pageY_) : at.y};
  // By default a 0.016 s frame covers 0.16 of the way; the cap keeps a long frame from
  // overshooting.
  const float t = std::clamp(elasticity * speed * scene().deltaTime(), 0.0f, 1.0f);
  cp::Vec2 next = at + (target - at) * t;
  // Close enough: it lands on the page exactly.
  if (glm::length(target - next) < 1e-3f) {
    next = target;
    glideX_ = glideY_ = false;
  }
  SetNormalizedPosition(next);
}

void SnapScrollRect::NextPage(bool isHorizontal) { GoToPage(page(isHorizontal) + 1, isHorizontal); }

void SnapScrollRect::PreviousPage(bool isHorizontal) { GoToPage(page(isHorizontal) - 1, isHorizontal); }

void SnapScrollRect::GoToPage(int target, bool isHorizontal, bool instant) {
  int& current = isHorizontal ? pageX_ : pageY_;
  // Turning past the last page yields the same page, so no event is raised.
  const int clamped = std::clamp(target, 0, PageCount() - 1);
  const bool changed = clamped != current;
  current = clamped;
  ShowPage();
  if (instant) {
    cp::Vec2 at = normalizedPosition();
    (isHorizontal ? at.x : at.y) = PagePoint(current);
    SetNormalizedPosition(at);
  } else {
    (isHorizontal ? glideX_ : glideY_) = true;
  }
  if (changed) onPageChanged.Raise(current);
}

void SnapScrollRect::ShowPage() {
  const int current = snapInHorizontal || !snapInVertical ? pageX_ : pageY_;
  for (std::size_t i = 0; i < indicators.size(); ++i)
    if (indicators[i]) indicators[i]->SetActive(static_cast<int>(i) == current);
  if (tabName) tabName->text = tabNamePrefix + std::to_string(current + 1);
}
