#pragma once
// A ruby bag: a chain or fired ball that touches it bursts it for 1 to 4 rubies. The shared ruby
// switch `flag` flips with every bag that bursts; the level map sets it when a level is chosen
// (whether that level is the frontier), and a boss reads it to decide whether it shows. The
// switch lives for the whole run of the game, across levels.
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace cp {
class SkeletonAnimation;
}

class RubyIncrease : public cp::Behaviour {
 public:
  // The ruby switch: on when the game starts.
  static inline bool flag = true;
  static inline RubyIncrease* instance = nullptr;
  // Seconds from the burst until the bag is gone.
  static constexpr double REMOVE_DELAY = 0.2;

  cp::Ref<cp::SkeletonAnimation> skeletoAnimation;
  // Rubies of the last burst.
  int x = 0;
  // The burst effect by rubies − 1 (templates; none is fine).
  std::vector<std::string> bursts;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(cp::Object& other) override;
  bool burst() const { return burst_; }

 private:
  // A bag bursts once: a second ball in the moment before it is gone pays nothing more.
  bool burst_ = false;
};
