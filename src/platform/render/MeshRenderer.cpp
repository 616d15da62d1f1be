#include "platform/render/MeshRenderer.h"

#include <cmath>

#include "platform/scene/Object.h"

namespace cp {

void MeshRenderer::Emit(DrawList& list, const WorldView& view) const {
  if (!visible || !material) return;
  const Object& o = object();
  const Pose pose = ObjectPose();
  const Vec3 s = o.lossyScale();
  const float r = radius * std::fabs(s.x) * pose.scale.x * view.pixelsPerUnit;
  if (r <= 0.05f) return;
  const Vec2 at = view.ToScreen(o.position() + Vec3(pose.offset, 0.0f));
  const Color c = color * pose.tint;
  const float d = 2.0f * r;

  if (material.glow) {
    const float pulse = material.glowPulse > 0.0f
                            ? 1.0f - material.glowPulse * 0.5f * (1.0f + std::sin(static_cast<float>(view.time) * 9.4f))
                            : 1.0f;
    EmitSprite(list, material.glow, at, {d * 1.9f, d * 1.9f}, 0.0f, Color::White().WithAlpha(c.a * pulse), Blend::Add);
  }
  EmitSprite(list, material.body, at, {d, d}, 0.0f, c);

  if (material.mark) {
    static const Vec3 AXES[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const Quat q = o.rotation();
    const float m = d * material.markSize;
    for (const Vec3& axis : AXES) {
      const Vec3 p = q * axis;
      // The camera looks along +z: a pole faces it when its z is negative.
      const float facing = -p.z;
      if (facing < 0.06f) continue;
      const float fade = std::min(1.0f, (facing - 0.06f) / 0.3f);
      // A round mark seen at an angle is an ellipse, short along the direction to the centre.
      const Vec2 onScreen = at + Vec2(p.x, -p.y) * (r * 0.93f);
      const float radialDeg = std::atan2(p.y, p.x) * RAD2DEG;
      EmitSprite(list, material.mark, onScreen, {m * facing, m}, radialDeg,
                 material.markTint * Color{c.r, c.g, c.b, c.a * fade});
    }
  }
  if (material.overlay) {
    const float turn = material.overlayTurns ? o.angleZ() : 0.0f;
    EmitSprite(list, material.overlay, at, {d, d}, turn, c);
  }
  if (pose.flash > 0.0f) EmitSprite(list, material.body, at, {d, d}, 0.0f, Color::White().WithAlpha(pose.flash * c.a), Blend::Add);
}

}  // namespace cp
