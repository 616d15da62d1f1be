#include "bosses/Walkers.h"

#include "platform/scene/Object.h"
#include "shell/Sound.h"

namespace {

constexpr int TRUNGCANNON = static_cast<int>(Sound::Others::Trungcannon);
constexpr int TRUNGBOSS2 = static_cast<int>(Sound::Others::trungboss2);

}  // namespace

void Move::Start() {
  FindBody();
  object().SetPosition({currentPos.x, currentPos.y, 0.0f});
  Play(1, "idle", true);
  StartRoutine(Run());
}

cp::Routine Move::Run() {
  for (;;) {
    while (!Same(object().position(), currentPos)) {
      StepTowards(speed);
      co_await cp::WaitSeconds(0.01);
    }
    // It stands still while it shoots, whatever else asks it to move.
    const float kept = speed;
    speed = 0.0f;
    Play(1, "shoot", false);
    PlaySound(TRUNGCANNON);
    co_await cp::WaitSeconds(0.6);
    Fire(ballPrefab, {-0.5f, 0.5f, -5.0f});
    co_await cp::WaitSeconds(1.0);
    Play(1, "idle", true);
    speed = kept;
    Cycle();
  }
}

void Move3::Start() {
  FindBody();
  object().SetPosition({currentPos.x, currentPos.y, 0.0f});
  Play(0, "idle", true);
  StartRoutine(Run());
}

cp::Routine Move3::Run() {
  for (;;) {
    // The bounded steps are repeated within the frame until the body arrives. The level check
    // refuses a speed of 0 or less; should one come here anyway, or a speed so small that the
    // steps would take too long, the body is put down at the waypoint, where the steps end.
    for (int steps = 0; speed > 0.0f && steps < 100000 && !StepTowards(speed); ++steps) {
    }
    object().SetPosition(currentPos);
    const float kept = speed;
    speed = 0.0f;
    Play(0, "shoot", false);
    PlaySound(TRUNGBOSS2);
    co_await cp::WaitSeconds(0.3);
    Fire(icePrefab, cp::Vec3(0.0f));
    Play(0, "idle", true);
    co_await cp::WaitSeconds(contTime);
    Play(0, "idle", true);
    speed = kept;
    Cycle(false);
  }
}
