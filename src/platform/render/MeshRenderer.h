#pragma once
// The ball look: a shaded sphere seen from the camera, with marks on its surface that follow the
// object's full 3D rotation, so a ball turned about an axis in the x-y plane visibly rolls. The
// shading and highlight stay put (the light does not turn with the ball).
//
// A material is plain data; the art catalogue makes them (content::art::BallMaterial(index),
// content::art::SpecialBallMaterial(type)) and a ball template attaches one:
//
//   auto& mesh = ball.Add<cp::MeshRenderer>();
//   mesh.material = content::art::BallMaterial(colorIndex);   // repaint: assign another
#include <string>

#include "platform/render/Drawable.h"
#include "platform/render/TurnSource.h"

namespace cp {

struct Material {
  std::string name;
  Sprite body;        // the sphere with its shading, drawn upright
  Sprite mark;        // one surface mark, drawn at each of the six axis poles that face the camera
  Color markTint = Color::White();
  float markSize = 0.34f;  // mark diameter as a fraction of the ball's diameter
  Sprite overlay;     // an emblem drawn over the ball (special balls), or none
  bool overlayTurns = false;  // whether the emblem turns with the ball's rotation about z
  Sprite glow;        // an additive halo behind the ball (special balls), or none
  float glowPulse = 0.0f;     // halo brightness swing, 0..1, at about 1.5 Hz

  explicit operator bool() const { return static_cast<bool>(body); }
};

class MeshRenderer : public Drawable {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(Material m) : material(std::move(m)) {}

  Material material;
  float radius = 0.26f;  // world units, before the object's scale
  Color color = Color::White();
  // Turns the drawn ball on from its object's rotation (the roll it has not taken yet), or none.
  const TurnSource* pendingTurn = nullptr;

  void Emit(DrawList& list, const WorldView& view) const override;
};

}  // namespace cp
