#pragma once
// The ice bomb of a level: shown a while after the start, it counts down on its bar and then
// blasts. A fired ball that hits the fire puts out its plane and explosion.
#include <string>

#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

class UltimateIceBoom : public cp::Behaviour {
 public:
  static inline UltimateIceBoom* instance = nullptr;
  // Seconds before it shows.
  float timeL = 1.0f;
  // Length of its countdown.
  float timeH = 5.0f;
  cp::Ref<cp::Object> boss;
  cp::Ref<cp::Object> plane;
  cp::Ref<cp::Object> explosion;
  // Templates of the blast's copies of the plane and the explosion.
  std::string planeCopy, explosionCopy;
  // False after the blast.
  bool flag = true;
  // Countdown left.
  float time = 0.0f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  cp::Routine Countdown();
};

// The ice bomb's bar: its fill follows the countdown left.
class TimerNo : public cp::Behaviour {
 public:
  // The fill image's object.
  static inline cp::Ref<cp::Object> timeBar;
  static inline float hearth = 0.0f;
  float maxHearth = 0.0f;
  // World size of a bar drawn as a sprite, when full.
  float barWidth = 1.2f, barHeight = 0.12f;

  void Update() override;
};
