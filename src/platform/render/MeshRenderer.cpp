/*
 * Draws a ball as a stack of sprites from back to front: glow, body, surface marks, overlay,
 * flash. The order of the calls is what puts one over another. Position, scale, tint and flash
 * come from the object and its combined pose; the rotation moves only the marks and, if the
 * material asks for it, the overlay.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/PixelFrames.h"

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
  // Default arguments are lost through a function pointer, so calls to draw must pass the blend
  // mode.
  const auto draw = view.exactPixels ? &EmitSpriteExact : &EmitSprite;
  // The object's own rotation is left as it is. pendingTurn is not owned: it must be null or point
  // to a live source whenever this runs.
  const Quat q = pendingTurn ? pendingTurn->PendingTurn() * o.rotation() : o.rotation();

  if (material.glow) {
    // Swings between 1 and 1 - glowPulse: 0.4 gives 0.6 to 1.
    const float pulse = material.glowPulse > 0.0f
                            ? 1.0f - material.glowPulse * 0.5f * (1.0f + std::sin(static_cast<float>(view.time) * 9.4f))
                            : 1.0f;
    draw(list, material.glow, at, {d * 1.9f, d * 1.9f}, 0.0f, Color::White().WithAlpha(c.a * pulse), Blend::Add);
  }
  draw(list, material.body, at, {d, d}, 0.0f, c, Blend::Alpha);

  if (material.mark) {
    static const Vec3 AXES[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const float m = d * material.markSize;
    for (const Vec3& axis : AXES) {
      const Vec3 p = q * axis;
      // The camera looks along +z: a pole faces it when its z is negative.
      const float facing = -p.z;
      if (facing < 0.06f) continue;
      // Marks fade in from the rim instead of popping up: facing 0.21 gives 0.5, and from 0.36 on
      // they are at full strength.
      const float fade = std::min(1.0f, (facing - 0.06f) / 0.3f);
      // A round mark seen at an angle is an ellipse, short along the direction to the centre.
      const Vec2 onScreen = at + Vec2(p.x, -p.y) * (r * 0.93f);
      const float radialDeg = std::atan2(p.y, p.x) * RAD2DEG;
      const Color tint = material.markTint * Color{c.r, c.g, c.b, c.a * fade};
      if (view.exactPixels) {
        // An already squeezed, turned and tinted frame, copied as it is. Its fade follows the
        // rounded squeeze, so frames are shared between balls.
        const int md = std::max(1, static_cast<int>(std::lround(m)));
        const float rounded = frames::RoundedSqueeze(facing);
        // The clamp keeps alpha from going negative should rounding take the squeeze below 0.06.
        const Color frameTint = material.markTint * Color{c.r, c.g, c.b, c.a * std::clamp((rounded - 0.06f) / 0.3f, 0.0f, 1.0f)};
        if (const Image* f = frames::Squeezed(*material.mark.image, material.mark.rect, md, rounded, radialDeg, frameTint)) {
          const float half = static_cast<float>(md) * 0.5f;
          // White, because the tint is already in the frame and would otherwise be applied twice.
          list.Rect(f, std::round(onScreen.x - half), std::round(onScreen.y - half), static_cast<float>(md),
                    static_cast<float>(md), {0, 0, md, md}, Color::White());
        }
        continue;
      }
      // Squeezed along its own x, which the turn then points at the ball's centre: m 20 at facing
      // 0.5 is 10 × 20.
      EmitSprite(list, material.mark, onScreen, {m * facing, m}, radialDeg, tint);
    }
  }
  if (material.overlay) {
    const float turn = material.overlayTurns ? AngleZ(q) : 0.0f;
    draw(list, material.overlay, at, {d, d}, turn, c, Blend::Alpha);
  }
  if (pose.flash > 0.0f) draw(list, material.body, at, {d, d}, 0.0f, Color::White().WithAlpha(pose.flash * c.a), Blend::Add);
}

}  // namespace cp
