// Obstacles, timers and the hole's smoke.
#include "content/art/Obstacles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/Art.h"
#include "content/art/Paint.h"

namespace content::art {

namespace {

cp::Sprite Make(const Paint& p, const std::string& name, float ppu = PIXELS_PER_UNIT) {
  cp::Sprite s = cp::Sprite::Of(p.ToImage(name), ppu);
  s.pivot = {0.5f, 0.5f};
  return s;
}

// A soft round puff, densest in the middle.
const cp::Sprite& Puff() {
  static const cp::Sprite s = [] {
    Paint p(64, 64);
    p.Each([](int x, int y) {
      const float d = glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - Vec2(32, 32)) / 32.0f;
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      return Color{1.0f, 1.0f, 1.0f, a * a};
    });
    return Make(p, "smoke puff");
  }();
  return s;
}

}  // namespace

cp::BurstSettings HoleSmoke() {
  cp::BurstSettings s;
  s.sprite = Puff();
  s.count = 18;
  s.lifetime = 1.6f;
  s.loop = true;
  s.speedMin = 0.25f;
  s.speedMax = 0.7f;
  s.drag = 0.4f;
  s.gravity = -0.15f;  // drifting up
  s.spread = 50.0f;
  s.direction = 90.0f;
  s.startRadius = 0.15f;
  s.sizeStart = 0.45f;
  s.sizeEnd = 1.1f;
  s.colorStart = Color::Hex(0xC8C4D0E6);
  s.colorEnd = Color::Hex(0xE0DCE81A);
  s.spin = 40.0f;
  s.blend = cp::Blend::Alpha;
  s.seed = 57;
  return s;
}

}  // namespace content::art
