#pragma once
// A burst of particles (explosions, sparks, shards, smoke) drawn as a function of the time since
// the component was added: no state, no randomness taken from the game, the same in every run.
#include <cstdint>

#include "platform/render/Drawable.h"

namespace cp {

struct BurstSettings {
  Sprite sprite;             // one particle
  int count = 16;
  float lifetime = 0.6f;     // seconds of one particle (each lives 70-100 % of it)
  float delay = 0.0f;
  bool loop = false;         // restart every lifetime (smoke, sparkles)
  float speedMin = 1.0f, speedMax = 3.0f;  // world units / s
  float drag = 3.0f;         // how fast particles slow down (1/s)
  float gravity = 0.0f;      // world units / s², downwards when positive
  float spread = 360.0f;     // degrees around `direction`
  float direction = 90.0f;   // degrees, 90 = up
  float startRadius = 0.0f;  // particles start this far from the centre
  float sizeStart = 0.2f, sizeEnd = 0.05f;  // world units
  Color colorStart = Color::White(), colorEnd = Color::White().WithAlpha(0.0f);
  float spin = 0.0f;         // degrees / s, random sign
  Blend blend = Blend::Add;
  // An expanding ring drawn first (a shock wave), or none.
  Sprite ring;
  float ringSize = 1.2f, ringTime = 0.35f;
  Color ringColor = Color::White();
  std::uint32_t seed = 1;
};

class ParticleBurst : public Drawable {
 public:
  ParticleBurst() = default;
  explicit ParticleBurst(BurstSettings s) : settings(std::move(s)) {}
  BurstSettings settings;
  // Game time of the start; set when the component is added.
  double startTime = 0.0;

  void Emit(DrawList& list, const WorldView& view) const override;

 protected:
  void OnAttached() override;
};

}  // namespace cp
