/*
 * Measures how far the virtual screen extends past the designed area and shows, hides and sizes
 * the bars to match. It does so on attaching, after each refit, and again when the interface
 * camera has been replaced.
 */
#include "shell/fitting/Cover.h"

#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"

namespace {

// Gaps this small count as none, so float rounding does not switch a bar on.
constexpr float SHOWN = 0.0001f;

void Show(const cp::Ref<cp::ui::RectTransform>& bar, bool shown) {
  if (auto* rt = bar.get()) rt->object().SetActive(shown);
}

}  // namespace

void Cover::Start() {
  started_ = true;
  Attach();
}

void Cover::LateUpdate() {
  if (started_ && subscription_.Stale()) Attach();
}

void Cover::Attach() {
  subscription_.Subscribe([this] { Refine(); });
  Refine();
}

void Cover::Refine() {
  const UICamera* cam = subscription_.camera();
  if (!cam) return;
  // The excess is split evenly between the two sides: 900 virtual pixels over a designed 720 leave
  // 90 on each.
  const float sx = (cam->virtualWidth - cam->GetWidth() * 200.0f) * 0.5f;
  const float sy = (cam->virtualHeight - cam->GetHeight() * 200.0f) * 0.5f;
  Show(left, sx > SHOWN);
  Show(right, sx > SHOWN);
  Show(above, sy > SHOWN);
  Show(below, sy > SHOWN);
  // A bar keeps a generous reach once it has one, and takes the gap's width when that is more.
  if (cp::ui::RectTransform* l = left.get()) {
    const float w = sx > l->size().x ? sx : (cam->landscape ? 400.0f : 800.0f);
    for (auto* bar : {l, right.get()})
      if (bar) bar->SetSize({w, bar->size().y});
  }
  if (cp::ui::RectTransform* a = above.get()) {
    const float h = a->size().y < sy ? sy : (cam->landscape ? 800.0f : 400.0f);
    for (auto* bar : {a, below.get()})
      if (bar) bar->SetSize({bar->size().x, h});
  }
}
