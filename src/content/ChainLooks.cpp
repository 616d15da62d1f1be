#include "content/ChainLooks.h"

#include "platform/scene/Object.h"

// The art catalogue is not in the tree yet: the templates stay without looks until it is, and
// these are the only functions that change when it arrives.

namespace content {

void AttachBallLook(cp::Object&, Sphere::Type, int) {}
void AttachTraceLook(cp::Object&, int) {}
void AttachShadowLook(cp::Object&) {}
void AttachIceCoverLook(cp::Object&) {}
void AttachEffectLook(cp::Object&, const std::string&) {}
void AttachPathLook(cp::Object&, const std::vector<cp::Vec3>&) {}
void AttachHoleLook(cp::Object&, int) {}
void AttachBackdropLook(cp::Object&, const std::string&) {}
void AttachDecorationLook(cp::Object&, const std::string&) {}
void ApplyBallMaterial(cp::Object&, const std::string&) {}
void ApplyPicture(cp::Object&, const std::string&) {}

}  // namespace content
