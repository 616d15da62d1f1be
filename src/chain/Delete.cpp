/*
 * Destroys its own object, not the ball, on contact with a Sphere-tagged object.
 */
#include "chain/Delete.h"

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

void Delete::OnTriggerEnter(cp::Object& other) {
  if (other.tag() == "Sphere") scene().Destroy(object());
}
