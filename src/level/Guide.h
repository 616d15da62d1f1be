#pragma once
// Tutorial overlays shown at the start of some levels, and the controller that finds them.
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

class Guide : public cp::Behaviour {
 public:
  enum class Type {
    SwitchBalls = 0,
    TipSkipBall = 1,
    TipSwitchBalls = 2,
    boss = 3,
    bossxanh = 4,
    ngaunhien = 5,
    lua = 6,
    khicau = 7,
    bang = 8,
    bossbang = 9,
    bossbien = 10,
    banhno = 11,
    bomtime = 12,
  };
  static constexpr int TYPES = 13;
  static const char* Name(Type type);

  Type type = Type::SwitchBalls;
  cp::Object* content = nullptr;
  // -1: stays until done; otherwise hidden after this many seconds.
  double autoHideAfterTime = -1.0;

  void Show();
  void Done();
};

class GuideController : public cp::Behaviour {
 public:
  static GuideController* instance;
  std::vector<Guide*> guides;

  void Awake() override;
  void OnDestroy() override;

  void Show(Guide::Type type);
  bool IsShowing(Guide::Type type) const;
  void Done(Guide::Type type);

  // The guide of a level from the guide table, if it has one.
  static bool GuideOfLevel(int level, Guide::Type& out);

 private:
  void Collect();
};
