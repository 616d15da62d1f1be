#pragma once
// Draws a scene: the world through its main camera (drawables sorted further-z first, then by
// sortingOrder, then creation), then every overlay (interface canvases) on top. As a FrameDrawer
// it draws each engine frame into a device and presents it.
#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/Engine.h"

namespace cp {

class SceneRenderer : public FrameDrawer {
 public:
  explicit SceneRenderer(RenderDevice& device) : device_(device) {}

  // Collects the frame's quads for a target of the given size (exactPixels: for the software
  // renderer, see WorldView).
  static void BuildFrame(Scene& scene, int width, int height, DrawList& out, bool exactPixels = false);
  // The clear colour of the scene's camera (dark blue without a camera).
  static Color Background(const Scene& scene);

  void Draw(Scene& scene) override;
  // Draws without presenting (screenshots) into the device.
  void Render(Scene& scene);
  // Frames that draw nothing (catch-up frames after a stall).
  void SetSkip(bool skip) { skip_ = skip; }
  const DrawList& lastFrame() const { return list_; }

 private:
  RenderDevice& device_;
  DrawList list_;
  bool skip_ = false;
};

}  // namespace cp
