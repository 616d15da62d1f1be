#pragma once
// A state machine of named states driven by triggers and bools, as interface pop-ups, dialogs and
// faders use it. The states, clip lengths, transitions and the poses a clip shows over its length
// come from a small data table (AnimatorController) that content code writes:
//
//   auto popUp = std::make_shared<cp::AnimatorController>(cp::AnimatorController{
//       "Compliment", "Idle",
//       {{"Idle"}, {"Show", 1.2f, false, "Idle", {{0, popIn}, {0.2f, {}}, {1, fadeOut}}}},
//       {{"Idle", "Show", "show"}}});
//   obj.Add<cp::Animator>(popUp).SetTrigger("show");
//
// Like the engine it stands in for, the machine evaluates in its own per-frame step: a trigger set
// now changes the state at the animator's next update, and stays set until a transition uses it.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/Pose.h"
#include "platform/scene/Behaviour.h"

namespace cp {

// The pose at a moment of a clip, as a fraction 0..1 of its length.
struct PoseKey {
  float at = 0.0f;
  Pose pose;
};

struct AnimState {
  std::string name;
  float length = 0.0f;  // seconds; 0 for a still state
  bool loop = false;
  std::string next;     // the state a finished (not looping) clip moves on to; empty to stay
  std::vector<PoseKey> keys;
};

struct AnimTransition {
  std::string from;     // a state name, or "*" for any other state
  std::string to;
  std::string trigger;  // fires on this trigger, or
  std::string boolName; // when this bool has `boolValue`
  bool boolValue = true;
};

struct AnimatorController {
  std::string name;
  std::string defaultState;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;

  const AnimState* Find(const std::string& state) const;
};

class Animator : public Behaviour, public PoseSource {
 public:
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Jumps to a state at once (from its start).
  void Play(const std::string& state);

  const std::string& currentStateName() const { return state_ ? state_->name : empty_; }
  bool IsInState(const std::string& name) const { return currentStateName() == name; }
  // Length of the current state's clip, and of any state's clip, in seconds.
  float currentClipLength() const { return state_ ? state_->length : 0.0f; }
  float ClipLength(const std::string& state) const;
  // Seconds into the current state (loops count on), and as a fraction of the clip.
  float stateTime() const { return time_; }
  float normalizedTime() const;
  const AnimatorController& controller() const { return *controller_; }

  // Playback rate (0 holds the current frame).
  float speed = 1.0f;

  void Update() override;
  // Advances by `seconds` of clip time (what Update does with the frame time × speed).
  void Advance(float seconds);
  Pose CurrentPose() const override;

 private:
  void Enter(const AnimState* state);
  bool TryTransitions();

  std::shared_ptr<const AnimatorController> controller_;
  const AnimState* state_ = nullptr;
  float time_ = 0.0f;
  std::set<std::string> triggers_;
  std::map<std::string, bool> bools_;
  static inline const std::string empty_;
};

// The pose between keys at fraction `f` (keys sorted by `at`).
Pose SamplePose(const std::vector<PoseKey>& keys, float f);

}  // namespace cp
