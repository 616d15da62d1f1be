#pragma once
// What an animation does to the look of an object this frame, without touching its transform:
// renderers combine the poses of the animators on an object (and, in the interface, on its
// parents) when they draw it.
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Image.h"

namespace cp {

struct Pose {
  Vec2 offset{0.0f};  // in the object's own frame: world units, or virtual pixels in the interface
  float angle = 0.0f;  // degrees about z
  Vec2 scale{1.0f};
  Color tint = Color::White();
  float flash = 0.0f;  // 0..1, white added over the picture
  const Sprite* sprite = nullptr;  // replaces the picture while set

  // This pose followed by `o` (offsets add, scales and tints multiply, the later picture wins).
  Pose Then(const Pose& o) const {
    Pose p = *this;
    p.offset += o.offset;
    p.angle += o.angle;
    p.scale *= o.scale;
    p.tint = p.tint * o.tint;
    p.flash = p.flash > o.flash ? p.flash : o.flash;
    if (o.sprite) p.sprite = o.sprite;
    return p;
  }
};

// A component that poses the object it sits on (animators, the skeletal stand-in).
class PoseSource {
 public:
  virtual ~PoseSource() = default;
  virtual Pose CurrentPose() const = 0;
};

}  // namespace cp
