#pragma once
// Where the chain's templates get their looks: balls (materials 0–7 and the special looks), the
// trace ball, shadows, ice covers, effects, path grooves, holes and backdrops. Every template of the
// chain calls one of these and nothing else about drawing, so the art is attached in this one place.
#include <string>
#include <vector>

#include "chain/Sphere.h"
#include "platform/core/Math.h"

namespace cp {
class Object;
}

namespace content {

// A chain ball of a type; colorIndex picks the colour of normal and colour-changer balls.
void AttachBallLook(cp::Object& ball, Sphere::Type type, int colorIndex);
void AttachTraceLook(cp::Object& trace, int pathCount);
void AttachShadowLook(cp::Object& shadow);
void AttachIceCoverLook(cp::Object& cover);
void AttachEffectLook(cp::Object& effect, const std::string& effectName);
// The groove a path's balls roll in, along its waypoints.
void AttachPathLook(cp::Object& path, const std::vector<cp::Vec3>& waypoints);
void AttachHoleLook(cp::Object& hole, int pathIndex);
void AttachBackdropLook(cp::Object& quad, const std::string& look);
void AttachDecorationLook(cp::Object& decoration, const std::string& look);

// The hooks the template registry calls to repaint a ball or change a cover's picture.
void ApplyBallMaterial(cp::Object& ball, const std::string& material);
void ApplyPicture(cp::Object& target, const std::string& picture);

}  // namespace content
