/*
 * Runs a table-driven state machine and turns the current state's clip into a pose. Update scales
 * the frame time and passes it to Advance, which tries the transitions, moves the clock and
 * follows a finished clip to its next state; CurrentPose then samples the keys at the clock's
 * fraction of the clip. state_ points into the controller's list of states, so that list must not
 * change while an animator uses it.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace cp {

const AnimState* AnimatorController::Find(const std::string& state) const {
  for (const auto& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

Pose SamplePose(const std::vector<PoseKey>& keys, float f) {
  if (keys.empty()) return {};
  if (f <= keys.front().at) return keys.front().pose;
  if (f >= keys.back().at) return keys.back().pose;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (f > keys[i].at) continue;
    const PoseKey& a = keys[i - 1];
    const PoseKey& b = keys[i];
    const float span = b.at - a.at;
    // For keys at 0.2 and 1, f = 0.6 gives t = 0.4 / 0.8 = 0.5, halfway between the two poses.
    const float t = span > 0.0f ? (f - a.at) / span : 1.0f;
    Pose p;
    p.offset = a.pose.offset + (b.pose.offset - a.pose.offset) * t;
    p.angle = a.pose.angle + (b.pose.angle - a.pose.angle) * t;
    p.scale = a.pose.scale + (b.pose.scale - a.pose.scale) * t;
    p.tint = Lerp(a.pose.tint, b.pose.tint, t);
    p.flash = a.pose.flash + (b.pose.flash - a.pose.flash) * t;
    // Pictures cannot be blended: the earlier key's stays until the later key is reached.
    p.sprite = t < 1.0f ? a.pose.sprite : b.pose.sprite;
    return p;
  }
  return keys.back().pose;
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
  if (!controller_) controller_ = std::make_shared<AnimatorController>();
  const AnimState* first = controller_->Find(controller_->defaultState);
  // An unknown default state falls back to the first one. With no states at all state_ stays null,
  // which the other methods check for.
  if (!first && !controller_->states.empty()) first = &controller_->states.front();
  Enter(first);
}

void Animator::SetTrigger(const std::string& name) { triggers_.insert(name); }
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& state) {
  if (const AnimState* s = controller_->Find(state)) Enter(s);
  else log::Warn("animator '{}': no state named '{}'", controller_->name, state);
}

float Animator::ClipLength(const std::string& state) const {
  const AnimState* s = controller_->Find(state);
  return s ? s->length : 0.0f;
}

float Animator::normalizedTime() const {
  // A still state counts as finished. A looping clip goes past 1: 2.5 seconds into a 1-second clip
  // gives 2.5.
  if (!state_ || state_->length <= 0.0f) return 1.0f;
  return time_ / state_->length;
}

void Animator::Enter(const AnimState* state) {
  state_ = state;
  time_ = 0.0f;
}

bool Animator::TryTransitions() {
  if (!state_) return false;
  for (const auto& t : controller_->transitions) {
    // "*" leaves out the target state itself; otherwise a bool that stays set would restart that
    // state at every update.
    const bool fromOk = t.from == "*" ? t.to != state_->name : t.from == state_->name;
    if (!fromOk) continue;
    bool fire = false;
    if (!t.trigger.empty()) {
      fire = triggers_.count(t.trigger) > 0;
      // Using up the trigger makes it fire one transition only, the first match in table order.
      if (fire) triggers_.erase(t.trigger);
    } else if (!t.boolName.empty()) {
      fire = GetBool(t.boolName) == t.boolValue;
    }
    if (!fire) continue;
    if (const AnimState* to = controller_->Find(t.to)) {
      Enter(to);
      return true;
    }
  }
  return false;
}

void Animator::Advance(float seconds) {
  if (!state_) return;
  // Unused triggers on a state without a matching transition stay set, as the engine's do.
  TryTransitions();
  time_ += seconds;
  if (!state_->loop && state_->length > 0.0f && time_ >= state_->length && !state_->next.empty()) {
    // The time past the end carries over: a 1.2-second clip at 1.3 starts the next state at 0.1.
    // The second TryTransitions lets a waiting trigger act on that state in the same step.
    const float over = time_ - state_->length;
    if (const AnimState* n = controller_->Find(state_->next)) {
      Enter(n);
      time_ = over;
      TryTransitions();
    }
  }
}

void Animator::Update() { Advance(scene().deltaTime() * speed); }

Pose Animator::CurrentPose() const {
  if (!state_ || state_->keys.empty()) return {};
  float f = 1.0f;
  if (state_->length > 0.0f) {
    f = time_ / state_->length;
    // A loop wraps to its fraction; a clip played once holds its last key.
    f = state_->loop ? f - std::floor(f) : std::min(f, 1.0f);
  }
  return SamplePose(state_->keys, f);
}

}  // namespace cp
