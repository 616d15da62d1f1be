/*
 * Works out every particle afresh on each call from the time since startTime, so nothing is stored
 * between frames. Hash01 supplies each particle's fixed traits, and closed formulas turn its age
 * into position, size, angle and colour. OnAttached has to set startTime before the times mean
 * anything.
 */
#include "platform/render/ParticleBurst.h"

#include <cmath>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace cp {

namespace {
// A fixed hash to [0, 1): particle i of burst `seed` always gets the same numbers.
float Hash01(std::uint32_t seed, std::uint32_t i, std::uint32_t k) {
  // k picks an independent number for the same particle; a new trait needs a k not used yet, or it
  // will follow another trait.
  std::uint32_t h = seed * 0x9E3779B1u ^ (i * 0x85EBCA77u) ^ (k * 0xC2B2AE3Du);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // 24 bits fit a float exactly, so the result stays below 1; converting all 32 could round up to
  // 1.
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}
}  // namespace

void ParticleBurst::OnAttached() { startTime = scene().time(); }

void ParticleBurst::Emit(DrawList& list, const WorldView& view) const {
  const BurstSettings& s = settings;
  if (!visible || s.lifetime <= 0.0f) return;
  float t = static_cast<float>(view.time - startTime) - s.delay;
  if (t < 0.0f) return;
  // This wraps the ring's time too, so a looping burst repeats its ring each cycle.
  if (s.loop) t = std::fmod(t, s.lifetime);
  const Object& o = object();
  const Vec3 centre = o.position();
  const Vec3 scale = o.lossyScale();
  const float k = std::fabs(scale.x) * view.pixelsPerUnit;
  const std::uint32_t seed = s.seed ^ static_cast<std::uint32_t>(o.id() * 2654435761u);

  if (s.ring && t < s.ringTime) {
    const float f = t / s.ringTime;
    // Grows fast, then slows: from 0.25 of ringSize, through 0.8125 at half time, to the full
    // size.
    const float size = s.ringSize * (0.25f + 0.75f * (1.0f - (1.0f - f) * (1.0f - f))) * k;
    EmitSprite(list, s.ring, view.ToScreen(centre), {size, size}, 0.0f,
               s.ringColor.WithAlpha(s.ringColor.a * (1.0f - f)), s.blend);
  }
  if (!s.sprite) return;
  for (int i = 0; i < s.count; ++i) {
    const auto ui = static_cast<std::uint32_t>(i);
    const float life = s.lifetime * (0.7f + 0.3f * Hash01(seed, ui, 1));
    // Looping bursts spread their particles' starts over the cycle.
    float pt = t;
    if (s.loop) pt = std::fmod(t + Hash01(seed, ui, 6) * s.lifetime, s.lifetime);
    // With lifetime 0.6 and a hash of 0.5, life is 0.51 s; a looping particle is absent for the
    // other 0.09 s.
    if (pt > life) continue;
    const float f = pt / life;
    const float ang = (s.direction + (Hash01(seed, ui, 2) - 0.5f) * s.spread) * DEG2RAD;
    const float speed = s.speedMin + (s.speedMax - s.speedMin) * Hash01(seed, ui, 3);
    // The distance under exponential slowing, which levels off at speed / drag. Zero drag needs
    // its own case to avoid dividing by zero.
    const float travel = s.drag > 0.0f ? speed * (1.0f - std::exp(-s.drag * pt)) / s.drag : speed * pt;
    const float dist = s.startRadius + travel;
    Vec3 p = centre + Vec3(std::cos(ang), std::sin(ang), 0.0f) * (dist * std::fabs(scale.x));
    // Gravity is in plain world units: unlike the distance above, the fall does not grow with the
    // object's scale.
    p.y -= 0.5f * s.gravity * pt * pt;
    const float size = (s.sizeStart + (s.sizeEnd - s.sizeStart) * f) * k * (0.75f + 0.5f * Hash01(seed, ui, 4));
    const float rot = s.spin * pt * (Hash01(seed, ui, 5) < 0.5f ? -1.0f : 1.0f) + ang * RAD2DEG;
    EmitSprite(list, s.sprite, view.ToScreen(p), {size, size}, rot, Lerp(s.colorStart, s.colorEnd, f), s.blend);
  }
}

}  // namespace cp
