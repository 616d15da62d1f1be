#pragma once
// A component with the engine's hooks: creation, enabling, first frame, per frame, late per
// frame, trigger contacts, destruction. Owns the timed routines it starts.
#include <cstdint>

#include "platform/scene/Component.h"

namespace cp {

class Routine;
using RoutineId = std::uint64_t;

class Behaviour : public Component {
 public:
  // Once, when the object is created (or first activated, if created inactive).
  virtual void Awake() {}
  // Each time the behaviour becomes active and enabled.
  virtual void OnEnable() {}
  // Once, before the first Update.
  virtual void Start() {}
  // The engine's own (empty) per-frame hooks tell the frame loop that the behaviour has none, and
  // it stops calling them: an override must not call these.
  virtual void Update() { noUpdate_ = true; }
  virtual void LateUpdate() { noLateUpdate_ = true; }
  // A trigger volume of this object began / stopped touching one of `other`.
  virtual void OnTriggerEnter(Object& /*other*/) {}
  virtual void OnTriggerExit(Object& /*other*/) {}
  virtual void OnDisable() {}
  // When the object is destroyed (at that moment; Refs already read as none).
  virtual void OnDestroy() {}
  // The app went to the background (true: hidden, minimised, the phone took it away) or came
  // back (false). Game time does not advance while it is away.
  virtual void OnApplicationPause(bool /*paused*/) {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // Whether the start hook has run (the frame loop calls Update only from then on).
  bool started() const { return started_; }

  // Starts a routine owned by this behaviour; it runs at once up to its first wait. The routine
  // stops for good when the object is destroyed or deactivated.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 protected:
  // From Update: the frame loop stops calling it, for a behaviour whose per-frame work another one
  // runs from now on.
  void StopUpdates() { noUpdate_ = true; }

 private:
  friend class Object;
  friend class Scene;
  friend class RoutineRunner;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledState_ = false;  // whether OnEnable ran without a matching OnDisable
  bool noUpdate_ = false, noLateUpdate_ = false;
  int liveRoutines_ = 0;
};

}  // namespace cp
