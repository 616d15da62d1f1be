/*
 * Runs the cannon's entrance animation, with two objects hidden until a timer ends, and puts the
 * UIEvent object where a pressed button stands.
 */
#include "enemies/CannonMovers.h"

#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Object.h"
#include "platform/ui/Controls.h"
#include "progress/GetCanonData.h"
#include "shooter/UIEvent.h"
#include "util/Timer.h"

namespace {

// Takes over the button's whole position, z included; without a button or a UIEvent the cannon
// stays where it is.
void MoveCannonTo(cp::ui::Button* button) {
  if (!button || !UIEvent::instance) return;
  UIEvent::instance->object().SetPosition(button->object().position());
}

}  // namespace

void MoveCannon::Start() {
  if (a) a->SetActive(false);
  if (c) c->SetActive(false);
  // Look 2, for example, needs animations named "begin2" and "idle2" in the skeleton.
  const std::string look = std::to_string(GetCanonData::i);
  if (skeletonAnimation) {
    skeletonAnimation->SetAnimation(1, "begin" + look, false);
    skeletonAnimation->AddAnimation(1, "idle" + look, true, 0.0f);
  }
  Timer::Schedule(*this, ENTRANCE, [this] {
    if (a) a->SetActive(true);
    if (c) c->SetActive(true);
  });
}

void MoveCannonLeft::MoveStart() { MoveCannonTo(btn.get()); }

void MoveCannonRight::MoveStart2() { MoveCannonTo(btn.get()); }
