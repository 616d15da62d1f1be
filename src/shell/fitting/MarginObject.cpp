/*
 * Measures from the designed area's half-extents, taken as centred on the world origin; when
 * opposite flags are both set, right overrides left and bottom overrides top.
 */
#include "shell/fitting/MarginObject.h"

#include "platform/scene/Object.h"
#include "shell/fitting/CCamera.h"

void MarginObject::Start() {
  const UICamera* cam = UICamera::instance;
  if (!cam) return;
  const float hw = cam->GetWidth(), hh = cam->GetHeight();
  cp::Vec3 p = object().position();
  if (isMarginLeft) p.x = marginLeft - hw;
  if (isMarginRight) p.x = hw - marginRight;
  if (isMarginTop) p.y = hh - marginTop;
  if (isMarginBottom) p.y = marginBottom - hh;
  object().SetPosition(p);
}
