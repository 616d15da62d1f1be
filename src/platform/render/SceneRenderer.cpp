/*
 * Turns a scene into one frame: gathers its drawables and overlays in one walk, sorts each group,
 * emits both into a draw list and hands that to the device. Overlays are emitted after the world,
 * so they lie on top whatever their sorting order. BuildFrame uses no device; Render builds,
 * clears if needed and submits, and Draw also presents.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>

#include "platform/render/Drawable.h"
#include "platform/render/PixelFrames.h"
#include "platform/scene/Camera.h"

namespace cp {

namespace {
struct Item {
  float z;
  int order;
  std::size_t seq;
  const Drawable* d;
};
}  // namespace

Color SceneRenderer::Background(const Scene& scene) {
  if (const Camera* cam = scene.mainCamera()) return cam->background;
  return Color::Hex(0x101830FF);
}

void SceneRenderer::BuildFrame(Scene& scene, int width, int height, DrawList& out, bool exactPixels) {
  out.Clear();
  out.SetTarget(width, height);
  WorldView view;
  view.exactPixels = exactPixels;
  view.width = width;
  view.height = height;
  view.time = scene.time();
  float halfW = Camera::DEFAULT_HALF_WIDTH;
  if (const Camera* cam = scene.mainCamera()) {
    halfW = cam->HalfWidth(width, height);
    const Vec3 c = cam->object().position();
    view.center = {c.x, c.y};
  }
  // One scale for both axes, taken from the width: 800 pixels with a half width of 4 units give
  // 100 pixels per unit.
  view.pixelsPerUnit = static_cast<float>(width) / (2.0f * halfW);

  std::vector<Item> items;
  std::vector<std::pair<std::pair<int, std::size_t>, const OverlayDrawable*>> overlays;
  // Numbers drawables and overlays in walk order; std::sort is not stable, so this settles ties
  // the same way each frame.
  std::size_t seq = 0;
  for (const auto& obj : scene.objects()) {
    if (obj->destroyed() || obj->components().empty() || !obj->activeInHierarchy()) continue;
    for (const auto& c : obj->components()) {
      if (auto* d = As<const Drawable>(c.get())) {
        if (d->visible) items.push_back({obj->position().z, d->sortingOrder, seq++, d});
      } else if (auto* ov = As<const OverlayDrawable>(c.get())) {
        overlays.push_back({{ov->sortingOrder, seq++}, ov});
      }
    }
  }
  // Larger z is drawn first, so z 0 covers z 5; at equal z the higher sorting order ends on top.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.z != b.z) return a.z > b.z;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
  for (const Item& it : items) it.d->Emit(out, view);
  std::sort(overlays.begin(), overlays.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  DrawList ui;
  for (const auto& [key, ov] : overlays) {
    // A clip left by the previous drawable or overlay must not cut this one.
    out.SetClip(std::nullopt);
    if (!exactPixels) {
      ov->EmitOverlay(out, width, height);
      continue;
    }
    // Interface pictures are stretched to their rectangles: for the software renderer they are
    // drawn from copies made at their drawn size.
    ui.Clear();
    ov->EmitOverlay(ui, width, height);
    out.AppendExact(ui);
  }
  out.SetClip(std::nullopt);
}

void SceneRenderer::Render(Scene& scene) {
  BuildFrame(scene, device_.width(), device_.height(), list_, device_.software());
  // A backdrop over the whole screen leaves nothing of the clear to see.
  if (!device_.CoversTarget(list_)) device_.Clear(Background(scene));
  device_.Submit(list_);
  // Comes after Submit because the list's batches point at images, and this call may free cached
  // ones.
  frames::EndFrame();
}

void SceneRenderer::Draw(Scene& scene) {
  // A skipped frame is not presented either, so the device's frame count stands still.
  if (skip_) return;
  Render(scene);
  device_.Present();
}

}  // namespace cp
